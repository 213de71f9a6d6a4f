/*
 * Copies pictures and files to the clipboard and checks what the program stores for them: the
 * items in its history, the files in its data folder and their permissions. The helpers build the
 * input, such as PNG bytes and address lists, and read the data folder back through sideFiles()
 * and modeOf(). Each test starts its own CaptureSession, offers data through xclip and waits for
 * the items to arrive. Where something must not be kept, settle() comes before the check, because
 * an absence means nothing until the program has had time to act.
 */
#include "support/CaptureSession.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds one PNG chunk: length, type, data and checksum. The length counts the data alone, while
// the CRC covers type and data. The 13 bytes of IHDR thus give the length 00 00 00 0D and a chunk
// of 25 bytes; the empty IEND takes 12.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                          crc.data());
    return out + body + crc;
}

// A whole grey picture of 20,000 x 20,000 pixels, about 1 MB as PNG: too large to hold decoded.
QByteArray hugePng()
{
    constexpr quint32 side = 20000;
    // Width and height take the first eight bytes. The last three stay zero: standard compression,
    // standard filtering and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(side, header.data());
    qToBigEndian<quint32>(side, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 0; // grey
    // A row is one filter byte and 20,000 samples, so the picture unpacks to 400,020,000 bytes.
    // One row is reused for the whole height, which keeps the memory needed here small.
    QByteArray row(side + 1, char(0x80));
    row[0] = 0; // no filter
    QByteArray data;
    z_stream zs{};
    deflateInit(&zs, Z_BEST_SPEED);
    QByteArray out(1 << 16, '\0');
    // Runs once more than there are rows: the extra pass has no input and finishes the stream with
    // Z_FINISH. deflate() moves next_in forward, so it is set back to the start of the row each
    // time.
    for (quint32 y = 0; y <= side; ++y) {
        const bool last = y == side;
        zs.next_in = reinterpret_cast<Bytef *>(last ? nullptr : row.data());
        zs.avail_in = last ? 0 : uInt(row.size());
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(out.constData(), out.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data)
           + pngChunk("IEND", {});
}

QByteArray uriList(const QStringList &paths)
{
    QByteArray list;
    // The addresses are percent-encoded, so "notes one.txt" ends up as "notes%20one.txt". Each
    // ends in CRLF, as text/uri-list asks for.
    for (const QString &path : paths)
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    return list;
}

QStringList sideFiles(const CaptureSession &session)
{
    // Lists the top level only, sorted by name, with the settings folder among the entries; hidden
    // entries are left out.
    return QDir(session.dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

int modeOf(const QString &path)
{
    struct stat info
    {
    };
    // A path that can't be read gives -1, which equals none of the expected modes. It also fails
    // the test for group and other bits, as -1 & 077 is 077.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestFilesEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void samePictureTwiceIsOneItem()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        QImage shot(64, 48, QImage::Format_RGB32);
        shot.fill(QColor(10, 120, 200));
        session.copyWithXclip(pngOf(shot), QStringLiteral("image/png"));
        QList<QJsonObject> items = session.waitForItems(1);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value("Caption").toString(), QStringLiteral("image1.png"));
        QCOMPARE(items[0].value("TheContent").toString(), QStringLiteral("image1.png"));
        QVERIFY(items[0].value("ContentType").toInt() >= 7);
        const QImage kept(session.dataFolder() + QStringLiteral("image1.png"));
        QCOMPARE(kept.size(), shot.size());
        QCOMPARE(kept.pixelColor(5, 5), shot.pixelColor(5, 5));

        // The same image is encoded again, and the repeat must raise the count of the existing
        // item. The size is checked after the count has reached 2, when the second copy has been
        // handled.
        session.copyWithXclip(pngOf(shot), QStringLiteral("image/png"));
        QTRY_COMPARE_WITH_TIMEOUT(session.items().value(0).value("TimesUsed").toInt(), 2, 10000);
        QCOMPARE(session.items().size(), 1);
    }

    void copiedFilesAndFolders()
    {
        TempFolder tmp;
        const QString file = tmp.write(QStringLiteral("notes one.txt"), "some notes");
        const QString folder = tmp.folder(QStringLiteral("project"));
        tmp.write(QStringLiteral("project/main.c"), "int main(void) { return 0; }");
        CaptureSession session;
        QVERIFY(session.ready());
        // A folder's address ends in "/"; a path gone since is left out, the others are kept.
        session.copyWithXclip(uriList({file, tmp.path(QStringLiteral("gone.txt")), folder}),
                              QStringLiteral("text/uri-list"));
        const QList<QJsonObject> items = session.waitForItems(2);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].value("Caption").toString(), QStringLiteral("notes one.txt"));
        // The item refers to the original by its full path and names the folder it came from,
        // while the data folder holds a copy under the file's own name.
        QCOMPARE(items[0].value("TheContent").toString(), file);
        QCOMPARE(items[0].value("CopiedFrom").toString(), tmp.path());
        QCOMPARE(items[1].value("Caption").toString(), QStringLiteral("project"));
        QCOMPARE(items[1].value("ContentType").toInt(), 2);
        // The exact list also shows that the missing file left nothing behind.
        QCOMPARE(sideFiles(session), (QStringList{"kvScrapbookSettings", "notes one.txt", "project"}));
        QFile copy(session.dataFolder() + QStringLiteral("project/main.c"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("int main(void) { return 0; }"));
    }

    void dataIsPrivateWhateverTheUmask()
    {
        // The umask belongs to the process and is inherited by the programs it starts. With 022
        // new files are readable by everyone unless their creator asks for less. The guard
        // restores the old value even when a failed check returns early.
        const mode_t previous = ::umask(022);
        const auto restore = qScopeGuard([previous] { ::umask(previous); });
        TempFolder tmp;
        const QString secret = tmp.write(QStringLiteral("secret.txt"), "hunter2");
        QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
        const QString script = tmp.write(QStringLiteral("run.sh"), "#!/bin/sh\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // Settings given beforehand leave the data folder as an older version made it: 0755.
        CaptureSession session({QStringLiteral("PlaySound=0")});
        QVERIFY(session.ready());
        session.copyWithXclip("my password is hunter2");
        QCOMPARE(session.waitForItems(1).size(), 1);
        session.copyWithXclip(uriList({secret, script}), QStringLiteral("text/uri-list"));
        QCOMPARE(session.waitForItems(3).size(), 3);

        QCOMPARE(modeOf(session.dataFolder()), 0700);
        QCOMPARE(modeOf(session.dataFolder() + QStringLiteral("kvScrapbookSettings")), 0700);
        QCOMPARE(modeOf(session.dataFolder() + QStringLiteral("secret.txt")), 0600);
        // The script was 0755: the owner's right to execute survives the copy, and the rights of
        // group and others are dropped.
        QCOMPARE(modeOf(session.dataFolder() + QStringLiteral("run.sh")), 0700);
        // The walk includes hidden entries and subfolders but not the data folder itself, whose
        // mode is checked above.
        QDirIterator it(session.dataFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            files += it.fileInfo().isFile();
            QVERIFY2((modeOf(path) & 077) == 0, qPrintable(path));
        }
        // Without a minimum, a walk that found no files would pass.
        QVERIFY(files >= 4); // settings, item table, icons, the two copies
    }

    void pseudoFilesAreRefused()
    {
        TempFolder tmp;
        const QString file = tmp.write(QStringLiteral("kept.txt"), "kept");
        CaptureSession session;
        QVERIFY(session.ready());
        // /proc/self is the program itself: its own environment must not become an item.
        session.copyWithXclip(uriList({QStringLiteral("/proc/self/environ"), QStringLiteral("/proc/self/status"),
                                       QStringLiteral("/sys/devices/system/cpu/online"), file}),
                              QStringLiteral("text/uri-list"));
        QCOMPARE(session.waitForItems(1).size(), 1);
        // The one allowed file may arrive before the others have been dealt with, so the count is
        // taken again after a pause.
        session.settle();
        const QList<QJsonObject> items = session.items();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value("Caption").toString(), QStringLiteral("kept.txt"));
        QCOMPARE(sideFiles(session), (QStringList{"kept.txt", "kvScrapbookSettings"}));
    }

    void pictureTooLargeToHoldIsNotKept()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        session.copyWithXclip(hugePng(), QStringLiteral("image/png"));
        // Lets the program deal with the picture before the next copy takes the clipboard from it;
        // otherwise it might never be read.
        session.settle();
        // The program stays at work: the next copy is kept as usual.
        session.copyWithXclip("after the large picture");
        const QList<QJsonObject> items = session.waitForItems(1, 20000);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value("Caption").toString(), QStringLiteral("after the large picture"));
        // The refused picture must leave no file in the data folder either.
        QCOMPARE(sideFiles(session), QStringList{"kvScrapbookSettings"});
    }
};

QTEST_GUILESS_MAIN(TestFilesEndToEnd)
#include "tst_e2e_files.moc"
