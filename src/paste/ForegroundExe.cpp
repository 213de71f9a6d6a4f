/*
 * Finds the executable name behind the focused window and tests such names against a fixed list of
 * shells; the lookup is exact, so it relies on the lower-casing done when the name is fetched.
 */
#include "ForegroundExe.h"

#include "platform/DesktopPort.h"

#include <QSet>

QString GetForegroundExeName(DesktopPort &desktop)
{
    const qint64 id = desktop.foregroundProcessId();
    // An empty name makes ChoosePictureCopy fall back to a file.
    if (id <= 0)
        return {};
    return desktop.executableName(id).toLower();
}

bool IsShellExeName(const QString &lowerExeName)
{
    static const QSet<QString> kShells{
        QStringLiteral("explorer.exe"), QStringLiteral("nautilus"),  QStringLiteral("nemo"),
        QStringLiteral("caja"),         QStringLiteral("thunar"),    QStringLiteral("pcmanfm"),
        QStringLiteral("pcmanfm-qt"),   QStringLiteral("dolphin"),   QStringLiteral("konqueror"),
        QStringLiteral("spacefm"),      QStringLiteral("xfdesktop"), QStringLiteral("plasmashell"),
    };
    return kShells.contains(lowerExeName);
}
