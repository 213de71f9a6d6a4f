#include "XlibIoErrors.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <X11/Xlib.h>

namespace {

std::mutex guard;
std::vector<Display *> survivors;
// The handler before ours: Qt's, or Xlib's own.
XIOErrorHandler previous = nullptr;

bool survives(Display *display)
{
    const std::lock_guard lock(guard);
    return std::find(survivors.begin(), survivors.end(), display) != survivors.end();
}

int onIoError(Display *display)
{
    if (survives(display))
        return 0;
    return previous ? previous(display) : 0;
}

// Called by Xlib after the handler returns; the default one calls exit().
void stayAlive(Display *, void *)
{
}

} // namespace

namespace XlibIoErrors {

void surviveLossOf(Display *display)
{
    if (!display)
        return;
    XSetIOErrorExitHandler(display, stayAlive, nullptr);
    const std::lock_guard lock(guard);
    survivors.push_back(display);
    // Put in place on every call: another handler (Qt's, when its application starts) may have
    // replaced ours since the last one.
    const XIOErrorHandler current = XSetIOErrorHandler(onIoError);
    if (current != onIoError)
        previous = current;
}

void forget(Display *display)
{
    const std::lock_guard lock(guard);
    survivors.erase(std::remove(survivors.begin(), survivors.end(), display), survivors.end());
}

} // namespace XlibIoErrors
