/*
 * Checks the sound field's text, copies an outside file into the settings folder, then clears out
 * the other sounds there. The folder path must end with a separator, because names are appended
 * directly.
 */
#include "SoundFiles.h"

#include "files/SideCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString KeepChosenSoundFile(const QString &settingsFolder, const QString &fieldText)
{
    if (fieldText.trimmed().isEmpty())
        return {};
    const QFileInfo chosen(fieldText);
    // A bare name such as ding.wav is looked up in the settings folder, not in the process's
    // current directory.
    if (!fieldText.contains(u'/'))
        return QFileInfo(settingsFolder + fieldText).isFile() ? fieldText : QString();
    if (!chosen.isFile())
        return {};
    const QString name = chosen.fileName();
    const QString kept = settingsFolder + name;
    const bool alreadyThere = chosen.absoluteFilePath() == QFileInfo(kept).absoluteFilePath();
    // Copied in before the old ones go: a failed copy leaves the old sound.
    if (!alreadyThere)
        CopyFileReplacing(chosen.absoluteFilePath(), kept);
    const QStringList sounds =
        QDir(settingsFolder).entryList({QStringLiteral("*.mp3"), QStringLiteral("*.wav")}, QDir::Files);
    for (const QString &sound : sounds)
        if (sound != name)
            QFile::remove(settingsFolder + sound);
    return name;
}
