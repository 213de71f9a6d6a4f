/*
 * Manages a single autostart entry whose file is the only record: isSet(), add() and remove() work
 * out its path anew on each call and cache nothing.
 */
#include "XdgAutostart.h"

#include "DesktopEntryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

XdgAutostart::XdgAutostart(const QString &entryName)
    : m_entryName(entryName)
{
}

QString XdgAutostart::entryPath() const
{
    // An XDG_CONFIG_HOME that is not absolute is invalid and is ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + m_entryName + QStringLiteral(".desktop");
}

bool XdgAutostart::isSet(const QString &program) const
{
    // An empty program is ruled out first, so it can never match an empty result from the file.
    return !program.isEmpty() && DesktopEntryFile::programInFile(entryPath()) == program;
}

bool XdgAutostart::add(const QString &program, QString *error)
{
    return DesktopEntryFile::write(
        entryPath(), {QStringLiteral("Stow.it"), QStringLiteral("Keeps what you copy"), program, {}}, error);
}

bool XdgAutostart::remove(QString *error)
{
    QFile entry(entryPath());
    // Returns with error untouched, which tells a missing entry from a failed deletion.
    if (!entry.exists())
        return false;
    if (!entry.remove()) {
        if (error)
            *error = entry.errorString();
        return false;
    }
    return true;
}
