#pragma once

#include <QList>
#include <QString>
#include <functional>

// Converts every side file and side folder of a working folder between the plain and the
// zipped form. Each one is converted on its own: the new form is complete on disk before the
// old one goes, so a failure or a crash at any moment leaves every side file readable in at
// least one form, and running the conversion again finishes the job. Entries already in the
// target form are left alone.
struct SideFileConversion
{
    struct Failure
    {
        QString name; // the entry of the working folder
        QString reason;
    };

    QString workingFolder;  // ends with a separator
    QString settingsFolder; // never converted
    QString scratchFolder;  // on the same file system; unpacked folders are staged here
    // Called after each entry with the number done and the total; false stops the conversion.
    std::function<bool(int done, int total)> progress;

    // The failures, in the order met; the conversion goes on past each one.
    QList<Failure> run(bool toZipped) const;

    // What run() would convert.
    QStringList pendingEntries(bool toZipped) const;

private:
    void zipEntry(const QString &name) const;
    void unzipEntry(const QString &name) const;
};
