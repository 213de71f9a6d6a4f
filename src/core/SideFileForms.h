#pragma once

#include <QString>

#include <functional>

// What an item keeps beside the item table under its caption.
enum class SideKind { None, File, Folder };

// Whether a caption can name a side file: side files lie directly in the working folder, so a
// caption that is empty, "." or "..", or holds a separator (an imported or hand-edited table),
// names none.
bool IsSideFileName(const QString &caption);

// The name of an item's zipped form: its caption followed by "-File.zip" or "-Folder.zip".
QString ArchiveNameOf(const QString &caption, SideKind kind);

// A working folder's side files as the history names them. An item keeps its side file under
// its caption (the plain form) or as its archive (the zipped form).
struct SideFileFolder
{
    QString working;     // ends with a separator
    bool zipped = false; // ZipFolder: side files are kept zipped
    // Whether an item of the history keeps this kind of side file under this caption; empty when
    // the history holds no other item.
    std::function<bool(const QString &caption, SideKind kind)> hasItem;
};

// The forms of one item's side file that are on disk and are this item's; each path is empty
// when that form is not.
struct SideFileForms
{
    QString plain;
    QString archive;

    // The form to read: the one ZipFolder asks for, else the other, which a conversion cut short
    // or refused leaves behind. Empty when the item has neither.
    QString preferred(bool zipped) const
    {
        const QString &asked = zipped ? archive : plain;
        return asked.isEmpty() ? (zipped ? plain : archive) : asked;
    }
    bool isArchive(const QString &path) const { return !path.isEmpty() && path == archive; }
};

// Finds an item's side file in both forms. One name can belong to two items: file item Y's
// caption can be item X's archive name ("report.txt-File.zip" beside "report.txt"). The file
// under that name is Y's plain copy while Y has no archive of its own, and X's archive once Y is
// zipped; it is never taken for the other item's.
SideFileForms FindSideFileForms(const SideFileFolder &folder, const QString &caption, SideKind kind);
