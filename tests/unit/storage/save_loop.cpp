// Saves a growing item table again and again until it is killed.
#include "storage/ItemTable.h"
#include "storage/ItemTableFile.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QString settingsFolder = QString::fromLocal8Bit(argv[1]);
    ItemTable table;
    for (int i = 0;; ++i) {
        ItemRecord r;
        r.caption = QStringLiteral("item %1").arg(i);
        r.theContent = QString(20000, QChar(u'a' + i % 26));
        r.lastUsed = QDateTime::currentDateTime();
        table.append(r);
        SaveItemTable(table, settingsFolder);
        if (i == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
