/*
 * Checks how files are sorted by kind, from the extension in their name or from their first bytes.
 * LowerExtension takes a path and gives the extension with its dot, the form the extension lists
 * expect. IsTextFile reads the file itself, so its rows are written to a temporary file first.
 */
#include "files/FileKinds.h"
#include "support/TempFolder.h"

#include <QTest>

class TestFileKinds : public QObject
{
    Q_OBJECT
private slots:
    void lowerExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("upper case") << "/a/Photo.JPG"
                                    << ".jpg";
        QTest::newRow("last dot") << "archive.tar.gz"
                                  << ".gz";
        QTest::newRow("none") << "README"
                              << "";
        QTest::newRow("dot in a folder only") << "/data.d/README"
                                              << "";
        // The last dot is also the first character, so the whole name counts as the extension.
        QTest::newRow("hidden file") << ".profile"
                                     << ".profile";
    }
    void lowerExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(LowerExtension(path), extension);
    }

    void extensionLists()
    {
        // The lists ignore case but need the dot: ".PNG" is an image, "png" is not.
        QVERIFY(IsImageExtension(QStringLiteral(".PNG")) && IsImageExtension(QStringLiteral(".emf")));
        QVERIFY(!IsImageExtension(QStringLiteral(".tif")) && !IsImageExtension(QStringLiteral("png")));
        QVERIFY(IsMediaExtension(QStringLiteral(".wm")) && IsMediaExtension(QStringLiteral(".Mp4")));
        QVERIFY(!IsMediaExtension(QStringLiteral(".mkv")));
        QVERIFY(IsOfficeExtension(QStringLiteral(".pptx")) && !IsOfficeExtension(QStringLiteral(".odt")));
    }

    void isTextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        QTest::newRow("5 KB of text with tabs and line breaks") << QByteArray("col\tcol\r\n").repeated(512) << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("UTF-8 beyond ASCII") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << true;
        // Only the first 1000 bytes decide. A control byte in place 1000 makes the file no text,
        // while in the next row a zero byte in place 1001 goes unseen.
        QTest::newRow("byte 8 as the thousandth") << QByteArray(999, 'a') + '\x08' << false;
        QTest::newRow("zero byte after the first thousand") << QByteArray(1000, 'a') + '\0' << true;
        // The length is given because the literal holds zero bytes and would otherwise end at the
        // first. Those zeros are among the bytes looked at, so the file is no text.
        QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFEh\0i\0", 6) << false;
    }
    void isTextFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        TempFolder tmp;
        QCOMPARE(IsTextFile(tmp.write(QStringLiteral("f.dat"), bytes)), text);
    }

    // Unlike an empty file, which counts as text, one that can't be read does not.
    void missingFileIsNoText() { QVERIFY(!IsTextFile(QStringLiteral("/no/such/file.txt"))); }
};

QTEST_APPLESS_MAIN(TestFileKinds)
#include "tst_file_kinds.moc"
