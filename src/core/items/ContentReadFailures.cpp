/*
 * Keeps one handler and its owner behind a mutex and passes each reported failure to that handler;
 * with none set, a report is dropped.
 */
#include "ContentReadFailures.h"

#include <mutex>

namespace {

struct Handler
{
    std::mutex mutex;
    const void *owner = nullptr;
    ContentReadFailureHandler handler;
};

Handler &current()
{
    static Handler handler;
    return handler;
}

} // namespace

void SetContentReadFailureHandler(const void *owner, ContentReadFailureHandler handler)
{
    std::lock_guard lock(current().mutex);
    current().owner = owner;
    current().handler = std::move(handler);
}

void ClearContentReadFailureHandler(const void *owner)
{
    std::lock_guard lock(current().mutex);
    if (current().owner != owner)
        return;
    current().owner = nullptr;
    current().handler = {};
}

void ReportContentReadFailure(const QString &why)
{
    ContentReadFailureHandler handler;
    {
        // Copied under the lock but called outside it, so a handler may itself set or clear the
        // handler without deadlocking.
        std::lock_guard lock(current().mutex);
        handler = current().handler;
    }
    if (handler)
        handler(why);
}
