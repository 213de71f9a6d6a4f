#pragma once

#include <QString>

// File tests of the preview and the copy back. Extensions carry their dot and compare in lower
// case: ".png", ".MP3".

// The extension of the last name of a path, dot included, in lower case; empty without one.
QString LowerExtension(const QString &path);

bool IsImageExtension(const QString &extension);
bool IsMediaExtension(const QString &extension);
bool IsOfficeExtension(const QString &extension);

// Text unless one of the first 1000 bytes (all of a shorter file) is below 9; the bytes after
// them are never looked at. False when the file is missing or cannot be read.
bool IsTextFile(const QString &path);
