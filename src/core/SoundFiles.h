#pragma once

#include <QString>

// The capture sound lives in the settings folder under its own name. Given the text of the
// dialog's sound field, returns the name to store: a full path to an existing file is copied in
// (replacing every other .mp3 and .wav there), a bare name of a file already there stays, and
// anything else (blank, a file that is gone) is no sound, returned empty. Throws StorageError
// when the chosen file cannot be copied; the sound files there are then as they were.
QString KeepChosenSoundFile(const QString &settingsFolder, const QString &fieldText);
