#pragma once

#include <QWebEngineView>

class PreviewPageScheme;
class PreviewRequestFilter;
class QWebEngineDownloadRequest;

// The embedded browser of the preview: it opens no windows, downloads nothing and shows no
// context menu; right mouse presses never reach the page. Whatever it shows came from outside:
// it runs no scripts or plug-ins, keeps nothing on disk, and reaches only the page it was sent to.
class PreviewBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    explicit PreviewBrowser(QWidget *parent = nullptr);
    ~PreviewBrowser() override;

    // The page's plain text and the markup of its body.
    struct Body
    {
        QString text;
        QString html;
    };

    // Shows a local HTML or XML file, which reaches nothing beyond itself; waitUntilLoaded waits
    // for this one.
    void showLocalPage(const QString &path);
    // Opens a web address, whose page alone loads (after redirects).
    void showWebAddress(const QUrl &url);
    // Waits (the user's input waiting too) until the page last navigated to has loaded, or
    // failed to; false when that did not happen within the time.
    bool waitUntilLoaded(int timeoutMs);
    // The body of the page shown, read from the page itself; empty when it cannot be read
    // within the time.
    Body body(int timeoutMs);
    // Stops loading and shows an empty page.
    void stopAndBlank();

signals:
    // A link or page wanted to download a file; the download was refused.
    void downloadRefused(const QUrl &source);

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void navigate(const QUrl &url);
    void refuse(QWebEngineDownloadRequest *download);
    QVariant runScript(const QString &script, int timeoutMs);

    PreviewRequestFilter *m_filter;
    PreviewPageScheme *m_scheme;
    QUrl m_target;
    bool m_loaded = true;
};
