#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The preview's browser as the pane sees it. It lives in the preview module, which is loaded the
// first time a page is shown: the web engine costs tens of megabytes that a history of texts
// never needs. The widget belongs to the parent it was made with.
class PageView
{
public:
    // The page's plain text and the markup of its body.
    struct Body
    {
        QString text;
        QString html;
    };
    // What the pane is told: a page finished loading (or failed to); a link or page wanted to
    // download a file, and the download was refused; a web address could not be loaded, and
    // why, in words for the user ("no network", or the engine's own error).
    struct Listener
    {
        std::function<void()> loadFinished;
        std::function<void()> downloadRefused;
        std::function<void(const QString &reason)> webAddressFailed;
    };

    virtual ~PageView() = default;

    virtual QWidget *widget() = 0;
    // Shows a local HTML or XML file, which reaches nothing beyond itself; waitUntilLoaded waits
    // for this one.
    virtual void showLocalPage(const QString &path) = 0;
    // Opens a web address, whose page alone loads (after redirects).
    virtual void showWebAddress(const QUrl &url) = 0;
    // Waits (the user's input waiting too) until the page last navigated to has loaded, or
    // failed to; false when that did not happen within the time.
    virtual bool waitUntilLoaded(int timeoutMs) = 0;
    // The body of the page shown, read from the page itself; empty when it cannot be read
    // within the time.
    virtual Body body(int timeoutMs) = 0;
    // Stops loading and shows an empty page.
    virtual void stopAndBlank() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
};
