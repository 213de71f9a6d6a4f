#pragma once

#include <QString>

class QWidget;

// Shows an office document converted to PDF, all its pages one under the other, fitted to the
// pane. It lives in the preview module, loaded the first time a document is shown. The widget
// belongs to the parent it was made with.
class OfficeView
{
public:
    virtual ~OfficeView() = default;

    virtual QWidget *widget() = 0;
    // Opens the PDF file; false, with nothing open, when it cannot be read.
    virtual bool open(const QString &pdfPath) = 0;
    virtual void close() = 0;
};
