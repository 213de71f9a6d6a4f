#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

void UseOnlyTheSessionsBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // Where a user session keeps its bus; when nothing listens there, there is no bus.
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = "/run/user/" + QByteArray::number(getuid());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus");
}
