// Saves a growing item table again and again until it is killed. With "rewrite", a history's
// way: the file is touched now and then, and written whole anew on a second thread while saves
// go on adding to it.
#include "core/items/ItemTable.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableRewrite.h"

#include <QFile>

#include <cstdio>
#include <memory>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3)
        return 2;
    const QString settingsFolder = QString::fromLocal8Bit(argv[1]);
    const bool rewrite = argc == 3 && QByteArray(argv[2]) == "rewrite";
    ItemTable table;
    std::unique_ptr<ItemTableRewrite> rewriting;
    for (int i = 0;; ++i) {
        ItemRecord r;
        r.caption = QStringLiteral("item %1").arg(i);
        r.theContent = QString(20000, QChar(u'a' + i % 26));
        r.lastUsed = QDateTime::currentDateTime();
        table.append(r);
        if (!rewrite) {
            SaveItemTable(table, settingsFolder);
        } else {
            if (rewriting && rewriting->isWritten()) {
                rewriting->finish();
                rewriting.reset();
            }
            if (i % 5 == 4)
                touch(settingsFolder + ItemTableFileName());
            bool due = false;
            SaveItemTableChanges(table, settingsFolder, &due);
            if (due && !rewriting)
                rewriting = std::make_unique<ItemTableRewrite>(table, settingsFolder);
        }
        if (i == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
