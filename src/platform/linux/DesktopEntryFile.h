#pragma once

#include <QString>

// Desktop entry files (.desktop) that start this program.
namespace DesktopEntryFile {

// The Exec value that runs program with no arguments, quoted and escaped as desktop entries
// require (a path with blanks, quotes, "$" or "\" survives).
QString execValue(const QString &program);
// The program an entry's Exec value runs: its first argument, unquoted; empty when the value
// cannot be read.
QString programOf(const QString &execValue);
// The program that the Exec line of the entry file at path runs; empty when there is none.
QString programInFile(const QString &path);

struct Entry
{
    QString name;
    QString comment;
    QString program;
    QString workingFolder; // empty: none
};
// Writes the entry file through a temporary file; permissions: the owner's alone, executable
// (file managers start only launchers marked so). False with error set when it cannot.
bool write(const QString &path, const Entry &entry, QString *error);

} // namespace DesktopEntryFile
