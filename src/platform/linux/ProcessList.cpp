#include "ProcessList.h"

#include <QDir>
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

std::optional<QList<DesktopPort::Process>> ListProcesses()
{
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return std::nullopt;
    QList<DesktopPort::Process> processes;
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 id = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QString name = ProcessExecutableName(id);
        if (!name.isEmpty())
            processes.append({name, id});
    }
    return processes;
}
