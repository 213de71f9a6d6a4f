#include "PreviewBrowser.h"

#include "PreviewPageScheme.h"
#include "PreviewRequestFilter.h"

#include "views/preview/PreviewPageUrl.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

namespace {

bool isRightButtonEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return static_cast<const QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

void lockDown(QWebEngineSettings *settings)
{
    using S = QWebEngineSettings;
    for (const S::WebAttribute attribute :
         {S::JavascriptEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard, S::PluginsEnabled,
          S::LocalContentCanAccessFileUrls, S::LocalContentCanAccessRemoteUrls, S::LocalStorageEnabled,
          S::NavigateOnDropEnabled, S::PdfViewerEnabled, S::DnsPrefetchEnabled})
        settings->setAttribute(attribute, false);
}

// Refuses, before any request is made, the navigations the request filter would block: a page
// refreshing itself elsewhere or a link followed keeps the page shown instead of an error page.
class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(QWebEngineProfile *profile, const PreviewRequestFilter &filter, QObject *parent)
        : QWebEnginePage(profile, parent),
          m_filter(filter)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        if (m_filter.expectsWebAddress())
            return type == NavigationTypeTyped || type == NavigationTypeRedirect;
        return type == NavigationTypeTyped && (IsPreviewPageUrl(url) || url.scheme() == QLatin1String("about"));
    }

private:
    const PreviewRequestFilter &m_filter;
};

// Chromium's net::ERR_INTERNET_DISCONNECTED: the machine has no network at all.
constexpr int kInternetDisconnected = -106;

QString failureReason(const QWebEngineLoadingInfo &info)
{
    if (info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain && info.errorCode() == kInternetDisconnected)
        return QStringLiteral("no network");
    return info.errorString();
}

} // namespace

PreviewBrowser::PreviewBrowser(QWidget *parent, Listener listener)
    : QWebEngineView(parent),
      m_listener(std::move(listener)),
      m_filter(new PreviewRequestFilter(this)),
      m_scheme(new PreviewPageScheme(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    // A profile of its own that keeps nothing on disk, and whose downloads are all refused.
    auto *profile = new QWebEngineProfile(this);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    lockDown(profile->settings());
    profile->setUrlRequestInterceptor(m_filter);
    profile->installUrlSchemeHandler(PreviewPageUrl(QString()).scheme().toLatin1(), m_scheme);
    setPage(new PreviewPage(profile, *m_filter, this));
    connect(profile, &QWebEngineProfile::downloadRequested, this, &PreviewBrowser::refuse);
    connect(this, &QWebEngineView::loadFinished, this, [this] { m_listener.loadFinished(); });
    // Showing a captured page must never take the focus from the program the user copies in.
    page()->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // A navigation that another one replaced also ends: only the last one counts, which may
    // end at another address after a redirect.
    connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool ours = info.url() == m_target || page()->requestedUrl() == m_target;
        if (ours && info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            m_loaded = true;
        // The engine's own error page needs scripts, which are off: it would show blank.
        if (ours && info.status() == QWebEngineLoadingInfo::LoadFailedStatus && m_filter->expectsWebAddress())
            m_listener.webAddressFailed(failureReason(info));
    });
}

PreviewBrowser::~PreviewBrowser()
{
    // The page goes before the profile it was made with.
    delete page();
}

QWebEngineView *PreviewBrowser::createWindow(QWebEnginePage::WebWindowType)
{
    return nullptr;
}

void PreviewBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

// The page draws on a child widget made when it first loads: right presses are caught there.
void PreviewBrowser::childEvent(QChildEvent *event)
{
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool PreviewBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (isRightButtonEvent(event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

void PreviewBrowser::refuse(QWebEngineDownloadRequest *download)
{
    download->cancel();
    m_listener.downloadRefused();
}

void PreviewBrowser::showLocalPage(const QString &path)
{
    m_scheme->setPage(path);
    m_filter->expectLocalPage();
    navigate(PreviewPageUrl(path));
}

void PreviewBrowser::showWebAddress(const QUrl &url)
{
    m_filter->expectWebAddress();
    navigate(url);
}

void PreviewBrowser::navigate(const QUrl &url)
{
    m_target = url;
    m_loaded = false;
    load(url);
}

bool PreviewBrowser::waitUntilLoaded(int timeoutMs)
{
    if (m_loaded)
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    const QMetaObject::Connection done = connect(page(), &QWebEnginePage::loadingChanged, &loop, [this, &loop] {
        if (m_loaded)
            loop.quit();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(done);
    return m_loaded;
}

QVariant PreviewBrowser::runScript(const QString &script, int timeoutMs)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The page may answer after the wait gave up: the answer then goes nowhere.
    QPointer<QEventLoop> waiting(&loop);
    // Our own reading runs apart from the page's scripts, which are off.
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&result, &done, waiting](const QVariant &value) {
        if (!waiting)
            return;
        result = value;
        done = true;
        waiting->quit();
    });
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done ? result : QVariant();
}

PreviewBrowser::Body PreviewBrowser::body(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    if (!waitUntilLoaded(timeoutMs))
        return {};
    const QVariantList parts =
        runScript(QStringLiteral("document.body ? [document.body.innerText, document.body.innerHTML.trim()] : []"),
                  int(std::max<qint64>(timeoutMs - clock.elapsed(), 1)))
            .toList();
    if (parts.size() != 2)
        return {};
    return {parts[0].toString(), parts[1].toString()};
}

void PreviewBrowser::stopAndBlank()
{
    stop();
    navigate(QUrl(QStringLiteral("about:blank")));
}
