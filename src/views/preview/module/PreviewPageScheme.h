#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

// Serves the pane's own scheme (PreviewPageUrl): the one file a page address names is served
// only while it is the page being shown.
void RegisterPreviewPageScheme(); // before any web engine class is made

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
