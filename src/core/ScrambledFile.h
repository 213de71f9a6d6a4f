#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SettingsDocument;

// Settings text: byte-order mark FF FE, UTF-16 LE, each line followed by CR LF.
QByteArray EncodeSettingsText(const QStringList &lines);
// Decodes by byte-order mark (UTF-16 LE/BE, UTF-8); without one, UTF-8 when valid, else Windows-1252.
// Lines end at CR LF, LF or CR.
QStringList DecodeSettingsText(const QByteArray &bytes);

// Reads and unscrambles a whole file. Throws StorageError.
QByteArray LoadScrambledBytes(const QString &path);
// Scrambles data and replaces the file atomically. Throws StorageError.
void SaveScrambledBytes(const QString &path, QByteArray data);

// Replaces lines with the file's text when the file exists; leaves them alone when it does not.
void LoadScrambledText(QStringList &lines, const QString &path);
void SaveScrambledText(const QStringList &lines, const QString &path);

// Reads a settings document from a scrambled file; a missing file leaves the document as it is.
void LoadSettingsFile(SettingsDocument &document, const QString &path);
