#include "ItemTableFile.h"
#include "ItemTable.h"
#include "ItemTableStream.h"
#include "ScrambledFile.h"
#include "StorageError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QThread>

QRecursiveMutex &ItemTableFileLock()
{
    static QRecursiveMutex lock;
    return lock;
}

void LoadItemTable(ItemTable &table, const QString &settingsFolder)
{
    const QString path = settingsFolder + ItemTableFileName();
    if (!QFileInfo(path).isFile()) {
        table.clear();
        return;
    }
    QMutexLocker locker(&ItemTableFileLock());
    const QByteArray plain = LoadScrambledBytes(path);
    if (LoadItemTableStream(plain, table))
        SaveItemTable(table, settingsFolder);
}

bool SaveItemTable(const ItemTable &table, const QString &settingsFolder)
{
    QMutexLocker locker(&ItemTableFileLock());
    const QByteArray plain = WriteItemTableStream(table.rows());
    const QString path = settingsFolder + ItemTableFileName();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        try {
            SaveScrambledBytes(path, plain);
            return true;
        } catch (const StorageError &) {
            if (attempt < 3)
                QThread::msleep(500);
        }
    }
    return false;
}

QString LoadItemTableKeepingDamaged(ItemTable &table, const QString &settingsFolder)
{
    try {
        LoadItemTable(table, settingsFolder);
        return {};
    } catch (const StorageError &error) {
        table.clear();
        const QString path = settingsFolder + ItemTableFileName();
        const QString aside = path + QStringLiteral(".damaged-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(path, aside))
            throw StorageError(QStringLiteral("%1\r\nThe file %2 could not be moved aside.").arg(error.message(), path));
        return QStringLiteral("The item table could not be read and was kept as %1. Stow.it starts with an empty "
                              "history.\r\n%2")
            .arg(aside, error.message());
    }
}
