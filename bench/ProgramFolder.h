#pragma once

#include <QString>
#include <QTemporaryDir>

// The working folder of a synthetic history in the fixture store `store`, written with the
// command `fixtureCommand` the first time and reused afterwards. Throws StorageError.
QString FixtureFolder(const QString &store, const QString &fixtureCommand, const QString &corpus, int items);

// A fresh program folder E: a copy of the executable and, as E/data/, a copy of a working folder,
// so that the program finds its history where a user's copy would. Removed when destroyed.
class ProgramFolder
{
public:
    // Throws StorageError.
    ProgramFolder(const QString &executable, const QString &workingFolder);

    QString executable() const;
    QString dataFolder() const;
    QString itemTableFile() const;
    QString logFile() const;
    // Loads the copied history once, as a first start would, so that the copy has the row index
    // of its own table file (an index belongs to one file: the fixture's does not fit a copy).
    void indexItemTable() const;

private:
    QTemporaryDir m_folder;
    QString m_executableName;
};
