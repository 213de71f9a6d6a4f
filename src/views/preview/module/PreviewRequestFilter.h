#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Decides which requests the preview browser may make. A page shown from the pane's own scheme
// (a captured or copied page) reaches nothing beyond itself: no images, style sheets, frames,
// links or refreshes, on the network or on the disk. A web address the user opens may load as
// the page in the main frame, redirects included, and nothing else.
class PreviewRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // What the next navigation shows: a page of the pane's scheme, or a web address.
    void expectLocalPage() { m_webAddress = false; }
    void expectWebAddress() { m_webAddress = true; }
    bool expectsWebAddress() const { return m_webAddress; }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    bool m_webAddress = false;
};
