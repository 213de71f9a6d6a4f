#pragma once

#include <QtGlobal>

typedef struct _XDisplay Display;

// The process of the client that created the window (X-Resource extension); 0 when unknown.
qint64 ClientProcessId(Display *display, quint32 window);
