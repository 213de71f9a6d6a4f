/*
 * Prepares the histories and program folders that a benchmark runs against. FixtureFolder yields a
 * stored history, generating it when its item table file is absent. ProgramFolder copies that
 * history and the executable into a temporary folder, so that a run works on the copy and the
 * fixture stays reusable.
 */
#include "ProgramFolder.h"

#include "core/DataFolders.h"
#include "core/items/ItemTable.h"
#include "files/StorageError.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

namespace {

QString itemTableOf(const QString &workingFolder)
{
    DataFolders folders;
    folders.switchWorkingFolder(workingFolder);
    return folders.itemTableFile();
}

void copyFile(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        throw StorageError(QStringLiteral("Cannot copy %1 to %2").arg(from, to));
}

void copyTree(const QString &from, const QString &to)
{
    const QDir source(from);
    QDir().mkpath(to);
    QDirIterator entries(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // Rebuilds the entry's place below the target: with from "/s/mix-100", "/s/mix-100/a/b"
        // goes to "a/b" under to.
        const QString target = to + u'/' + source.relativeFilePath(path);
        if (entries.fileInfo().isDir())
            QDir().mkpath(target);
        else
            copyFile(path, target);
    }
}

} // namespace

QString FixtureFolder(const QString &store, const QString &fixtureCommand, const QString &corpus, int items)
{
    const QString folder = QStringLiteral("%1/%2-%3").arg(store, corpus).arg(items);
    // Only the presence of the table file is checked; the folder name carries corpus and count, as
    // in "mix-1000", so each pair has its own history.
    if (QFileInfo(itemTableOf(folder)).isFile())
        return folder;
    QProcess fixture;
    fixture.setProcessChannelMode(QProcess::ForwardedChannels);
    fixture.start(fixtureCommand,
                  {QStringLiteral("--items"), QString::number(items), QStringLiteral("--corpus"), corpus, folder});
    // -1 waits without a limit, as a large history takes long to write. The wait also returns
    // false when the command could not be started.
    if (!fixture.waitForFinished(-1) || fixture.exitStatus() != QProcess::NormalExit || fixture.exitCode() != 0)
        throw StorageError(QStringLiteral("%1 failed for %2 items").arg(fixtureCommand).arg(items));
    return folder;
}

ProgramFolder::ProgramFolder(const QString &executable, const QString &workingFolder)
    : m_executableName(QFileInfo(executable).fileName())
{
    if (!m_folder.isValid())
        throw StorageError(QStringLiteral("Cannot make a temporary folder: %1").arg(m_folder.errorString()));
    copyFile(executable, this->executable());
    copyTree(workingFolder, dataFolder());
}

QString ProgramFolder::executable() const
{
    return m_folder.filePath(m_executableName);
}

QString ProgramFolder::dataFolder() const
{
    return m_folder.filePath(QStringLiteral("data/"));
}

QString ProgramFolder::itemTableFile() const
{
    return itemTableOf(dataFolder());
}

void ProgramFolder::indexItemTable() const
{
    ItemTable table;
    LoadItemTable(table, QFileInfo(itemTableFile()).absolutePath() + u'/');
    // The loaded table is dropped; the wait keeps this from returning before the index work is
    // over.
    WaitForItemTableIndex();
}

QString ProgramFolder::logFile() const
{
    return m_folder.filePath(QStringLiteral("program.log"));
}
