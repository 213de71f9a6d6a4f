#pragma once

#include <QWebEngineView>

class QWebEngineDownloadRequest;

// The embedded browser of the preview: it opens no windows, downloads nothing and shows no
// context menu; right mouse presses never reach the page.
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

    // Loads a page; waitUntilLoaded waits for this one.
    void navigate(const QUrl &url);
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
    void refuse(QWebEngineDownloadRequest *download);
    QVariant runScript(const QString &script, int timeoutMs);

    QUrl m_target;
    bool m_loaded = true;
};
