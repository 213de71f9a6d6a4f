/*
 * Names a process by the target of its exe link in /proc, or failing that by comm, whose closing
 * newline is trimmed off.
 */
#include "ProcessList.h"

#include <QFile>
#include <QFileInfo>

QString ProcessExecutableName(qint64 processId)
{
    const QString base = QStringLiteral("/proc/%1/").arg(processId);
    const QString executable = QFileInfo(base + QStringLiteral("exe")).symLinkTarget();
    if (!executable.isEmpty())
        return QFileInfo(executable).fileName();
    QFile comm(base + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return {};
}
