#pragma once

#include <QString>

// The entry that starts the program when the user logs in: a desktop entry in the autostart
// folder of the XDG configuration folder ($XDG_CONFIG_HOME, else ~/.config).
class XdgAutostart
{
public:
    explicit XdgAutostart(const QString &entryName = QStringLiteral("StowIt"));

    QString entryPath() const;
    // True only when the entry exists and starts exactly this program (letter case included).
    bool isSet(const QString &program) const;
    // Writes the entry for program. False with error set when it cannot.
    bool add(const QString &program, QString *error);
    // Deletes the entry; false when there was none or, with error set, when it cannot.
    bool remove(QString *error);

private:
    QString m_entryName;
};
