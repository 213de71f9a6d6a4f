/*
 * Asks the desktop environment for the desktop folder and writes a launcher into a folder the
 * caller names; the two functions share no state.
 */
#include "DesktopLauncher.h"

#include "DesktopEntryFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString DesktopLauncher::desktopFolder()
{
    QProcess query;
    query.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0) {
        const QString folder = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
            return folder;
    }
    return QDir::homePath() + QStringLiteral("/Desktop");
}

bool DesktopLauncher::create(const QString &program, const QString &desktopFolder)
{
    const QFileInfo programFile(program);
    const QString path = desktopFolder + u'/' + programFile.fileName() + QStringLiteral(".desktop");
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too;
    // otherwise a broken link of that name would pass as free.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    return DesktopEntryFile::write(
        path, {QStringLiteral("Stow.it"), QStringLiteral("Stow.It"), program, programFile.path()}, nullptr);
}
