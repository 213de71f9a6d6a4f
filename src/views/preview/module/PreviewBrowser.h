#pragma once

#include "views/preview/PageView.h"

#include <QWebEngineView>

class PreviewPageScheme;
class PreviewRequestFilter;
class QWebEngineDownloadRequest;

// The embedded browser of the preview: it opens no windows, downloads nothing and shows no
// context menu; right mouse presses never reach the page. Whatever it shows came from outside:
// it runs no scripts or plug-ins, keeps nothing on disk, and reaches only the page it was sent to.
class PreviewBrowser : public QWebEngineView, public PageView
{
    Q_OBJECT
public:
    PreviewBrowser(QWidget *parent, Listener listener);
    ~PreviewBrowser() override;

    QWidget *widget() override { return this; }
    void showLocalPage(const QString &path) override;
    void showWebAddress(const QUrl &url) override;
    bool waitUntilLoaded(int timeoutMs) override;
    Body body(int timeoutMs) override;
    void stopAndBlank() override;
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void navigate(const QUrl &url);
    void refuse(QWebEngineDownloadRequest *download);
    QVariant runScript(const QString &script, int timeoutMs);

    Listener m_listener;
    PreviewRequestFilter *m_filter;
    PreviewPageScheme *m_scheme;
    QUrl m_target;
    bool m_loaded = true;
};
