/*
 * Sets environment variables for the browser engine; a QT_QUICK_BACKEND that already has a value
 * is kept.
 */
#include "WebEngineSetup.h"

#include <QByteArray>

#include <unistd.h>

void PrepareWebEngine()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}
