#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Local pages (captured HTML, copied web pages and XML files, the media page) are shown through a
// scheme of the pane's own instead of file://: their origin is opaque, so they can neither read
// local files nor reach anything, and the one file a page address names is served only while it
// is the page being shown.
void RegisterPreviewPageScheme(); // before the application object is made

QUrl PreviewPageUrl(const QString &path);
bool IsPreviewPageUrl(const QUrl &url);

class PreviewPageScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void setPage(const QString &path) { m_path = path; }
    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QString m_path;
};
