#include "PreviewRequestFilter.h"

#include "views/preview/PreviewPageUrl.h"

void PreviewRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    bool allowed = false;
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        // Only the browser's own navigations are typed: a page's links, forms and refreshes are not.
        const auto type = info.navigationType();
        if (m_webAddress)
            allowed = type == QWebEngineUrlRequestInfo::NavigationTypeTyped
                      || type == QWebEngineUrlRequestInfo::NavigationTypeRedirect;
        else
            allowed = type == QWebEngineUrlRequestInfo::NavigationTypeTyped
                      && (IsPreviewPageUrl(info.requestUrl()) || info.requestUrl().scheme() == QLatin1String("about"));
    }
    info.block(!allowed);
}
