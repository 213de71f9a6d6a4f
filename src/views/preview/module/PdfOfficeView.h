/*
 * Shows PDF files through the OfficeView interface: the view is its own widget, and a file that
 * fails to load leaves the document closed.
 */
#pragma once

#include "views/preview/OfficeView.h"

#include <QPdfView>

class QPdfDocument;

class PdfOfficeView : public QPdfView, public OfficeView
{
    Q_OBJECT
public:
    explicit PdfOfficeView(QWidget *parent);
    ~PdfOfficeView() override;

    QWidget *widget() override { return this; }
    bool open(const QString &pdfPath) override;
    void close() override;

private:
    QPdfDocument *m_document;
};
