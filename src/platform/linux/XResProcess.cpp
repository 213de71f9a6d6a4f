/*
 * Asks the X server through the X-Resource extension which process is behind a window, and turns
 * each way of failing into 0.
 */
#include "XResProcess.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

qint64 ClientProcessId(Display *display, quint32 window)
{
    if (!display || window == 0)
        return 0;
    XResClientIdSpec spec;
    spec.client = window;
    spec.mask = XRES_CLIENT_ID_PID_MASK;
    long count = 0;
    XResClientIdValue *ids = nullptr;
    if (XResQueryClientIds(display, 1, &spec, &count, &ids) != Success)
        return 0;
    qint64 pid = 0;
    // Entries without the PID bit are passed over, and a negative pid keeps the search going.
    for (long i = 0; i < count && pid <= 0; ++i)
        if (ids[i].spec.mask & XRES_CLIENT_ID_PID_MASK)
            pid = XResGetClientPid(&ids[i]);
    XResClientIdsDestroy(count, ids);
    return pid > 0 ? pid : 0;
}
