/*
 * Answers the desktop questions by passing them to X11Session or to the /proc lookup, and keeps no
 * state. Window ids come in as 64 bits and are cut to the 32 bits of an X11 id.
 */
#include "X11Desktop.h"

#include "ProcessList.h"
#include "X11Session.h"

QString X11Desktop::foregroundWindowTitle()
{
    return X11Session::windowTitle(X11Session::activeWindow()).trimmed();
}

qint64 X11Desktop::foregroundProcessId()
{
    return X11Session::clientProcessId(X11Session::activeWindow());
}

QString X11Desktop::executableName(qint64 processId)
{
    return ProcessExecutableName(processId);
}

QList<QRect> X11Desktop::framesAbove(quint64 window)
{
    return X11Session::framesAbove(quint32(window));
}

void X11Desktop::setSkipTaskbar(quint64 window, bool skip)
{
    X11Session::setSkipTaskbar(quint32(window), skip);
}

bool X11Desktop::compositing()
{
    return X11Session::compositing();
}
