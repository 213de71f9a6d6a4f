/*
 * Lets copy back read and switch the preview pane: the text box and the picture take turns being
 * visible, and a web page is read as text and HTML.
 */
#include "PreviewPaneContent.h"

#include "views/preview/PageView.h"
#include "views/preview/PictureView.h"
#include "views/preview/PreviewPane.h"

#include <QTextBrowser>

void PreviewPaneContent::showTextBox()
{
    m_pane.textBox()->show();
    m_pane.picture()->hide();
}

void PreviewPaneContent::showTextBox(const QString &text)
{
    m_pane.finishLoading();
    m_pane.textBox()->setPlainText(text);
    showTextBox();
}

PreviewContent::Page PreviewPaneContent::page(int timeoutMs)
{
    PageView *view = m_pane.browser();
    // Without a browser view the page is empty, which callers get instead of an error.
    if (!view)
        return {};
    const PageView::Body body = view->body(timeoutMs);
    return {body.text, body.html};
}

QString PreviewPaneContent::baseFolder() const
{
    return m_pane.baseFolder();
}

QImage PreviewPaneContent::showPicture(const QString &path)
{
    PictureView *picture = m_pane.picture();
    // A picture that fails to load gives a null image, and the text box keeps its visibility.
    if (!picture->load(path))
        return {};
    picture->show();
    m_pane.textBox()->hide();
    return picture->image();
}
