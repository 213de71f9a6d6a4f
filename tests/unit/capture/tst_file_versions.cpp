#include "capture/FileVersions.h"
#include "support/TempFolder.h"

#include <QTest>

// The versions a file item lists are its own: "n;name" with a plain number, newest first.
class TestFileVersions : public QObject
{
    Q_OBJECT
private slots:
    void listsOnlyTheItemsOwnVersions()
    {
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("Versions"));
        for (const char *name : {"0;report.txt", "1;report.txt", "10;report.txt", "2;report.txt", "0;x;report.txt",
                                 "a;report.txt", "01;report.txt", "3;report.txt.bak", "0;other.txt"})
            tmp.write(QStringLiteral("Versions/") + QString::fromLatin1(name), "v");
        QStringList names;
        for (const QString &path : FileVersionPaths(folder, QStringLiteral("report.txt")))
            names << QFileInfo(path).fileName();
        QCOMPARE(names, (QStringList{"0;report.txt", "1;report.txt", "2;report.txt", "10;report.txt"}));
        QCOMPARE(FileVersionPaths(folder, QStringLiteral("x;report.txt")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFileVersions)
#include "tst_file_versions.moc"
