#pragma once

#include "SideFileForms.h"

#include <QList>
#include <QString>

#include <functional>

// Converts the side files and side folders of a working folder's items between the plain and
// the zipped form. Each item is converted on its own: the new form is complete on disk before
// the old one goes, so a failure or a crash at any moment leaves every side file readable in at
// least one form. A conversion never writes over a file it did not make: an item whose new name
// is taken is a failure and stays as it was. A pass that does not reach its end (a crash, a stop)
// leaves a mark in the settings folder, so that the next start can finish it.
struct SideFileConversion
{
    struct Item
    {
        QString caption;
        SideKind kind = SideKind::None;
    };
    struct Failure
    {
        QString name; // the item's file or folder in the working folder, as it was left
        QString reason;
    };

    QString workingFolder;  // ends with a separator
    QString settingsFolder; // never converted
    QString scratchFolder;  // on the same file system; unpacked folders are staged here
    QList<Item> items;      // the items of the history that keep side files
    // Called after each item with the number done and the total; false stops the conversion.
    std::function<bool(int done, int total)> progress;

    // The failures, in the order met; the conversion goes on past each one. Throws StorageError
    // when the settings folder cannot take the mark of a conversion under way.
    QList<Failure> run(bool toZipped) const;

    // What run() would convert, in the order it would.
    QList<Item> pendingItems(bool toZipped) const;

    // Whether a conversion of this working folder was cut short and is still to be finished.
    static bool WasCutShort(const QString &settingsFolder);

private:
    SideFileFolder folder(bool toZipped) const;
    void zipItem(const Item &item, const SideFileForms &forms) const;
    void unzipItem(const Item &item, const SideFileForms &forms) const;
    bool sameContent(const Item &item, const SideFileForms &forms) const;
};
