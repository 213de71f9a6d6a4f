/*
 * Registers the scheme of the preview pages and answers requests for it with a single file, the
 * one m_path names; while that path is empty, requests are denied.
 */
#include "PreviewPageScheme.h"

#include "views/preview/PreviewPageUrl.h"

#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// A suffix of xml in any letter case gives text/xml; other names, also those without a suffix,
// give text/html.
QByteArray contentTypeOf(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0
               ? QByteArrayLiteral("text/xml")
               : QByteArrayLiteral("text/html");
}

} // namespace

void RegisterPreviewPageScheme()
{
    QWebEngineUrlScheme scheme(kPreviewPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PreviewPageScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    // Anything a page refers to resolves to this scheme too: only the page itself is served.
    if (m_path.isEmpty() || job->requestMethod() != "GET" || job->requestUrl() != PreviewPageUrl(m_path)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The engine reads the file after this method has returned, so it is made a child of the job
    // and goes with it.
    auto *file = new QFile(m_path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(contentTypeOf(m_path), file);
}
