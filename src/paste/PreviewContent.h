#pragma once

#include <QImage>
#include <QString>

// What the preview pane shows of the focused item, as copy back takes it: what goes on the
// clipboard is what the user sees, and the pane then shows the form that was copied.
class PreviewContent
{
public:
    struct Page
    {
        QString text;
        QString html;
    };

    virtual ~PreviewContent() = default;

    // The text box comes to the front, showing what it holds or, when given, this text.
    virtual void showTextBox() = 0;
    virtual void showTextBox(const QString &text) = 0;
    // The page shown: its plain text and the markup of its body; empty when it cannot be read
    // within the time.
    virtual Page page(int timeoutMs) = 0;
    // Where the item's side file was looked for: the working folder, or the Temp folder with
    // zipped side files.
    virtual QString baseFolder() const = 0;
    // Shows the picture file; the picture shown, null when the file is not a picture.
    virtual QImage showPicture(const QString &path) = 0;
};
