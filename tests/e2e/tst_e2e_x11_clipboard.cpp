#include "formats/text/LineEnds.h"
#include "platform/linux/X11ClipboardPort.h"
#include "platform/linux/XcbClipboardReader.h"
#include "support/PrivateXServer.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <utility>

namespace {

// Copies each text in turn from other programs (xclip), `gapMs` apart, without waiting for this
// process: its window thread may be held up meanwhile.
void copyInTurn(QProcess &copier, const QStringList &texts, int gapMs)
{
    QStringList steps;
    for (const QString &text : texts)
        steps << QStringLiteral("printf '%s' '%1' | xclip -selection clipboard -i").arg(text);
    copier.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), steps.join(QStringLiteral("; sleep %1; ").arg(gapMs / 1000.0))});
    QVERIFY(copier.waitForStarted());
}

// The watch is in place once a copy is seen: one made before that goes unseen. Clears what was
// read meanwhile; false when no copy was ever seen.
bool waitUntilWatching(QStringList &read)
{
    for (int attempt = 0; attempt < 10 && read.isEmpty(); ++attempt) {
        QProcess ready;
        copyInTurn(ready, {QStringLiteral("ready")}, 0);
        ready.waitForFinished();
        QTest::qWaitFor([&] { return !read.isEmpty(); }, 1000);
    }
    const bool seen = !read.isEmpty();
    read.clear();
    return seen;
}

} // namespace

// The clipboard port against a real X server.
class TestX11Clipboard : public QObject
{
    Q_OBJECT
private slots:
    // Saving one change can hold the window thread up for seconds (a large history written
    // whole, a copy of tens of MB made an item). Copies made meanwhile must each be read when
    // they come, not only the newest one once the thread is free.
    void copiesWhileTheWindowThreadIsBusyAreEachRead()
    {
        constexpr int kGapMs = 700;
        constexpr int kBusyMs = 3 * kGapMs;
        X11ClipboardPort port;
        QStringList read;
        bool holdUp = false;
        connect(&port, &ClipboardPort::changed, this, [&](const ClipboardSnapshot &snapshot) {
            read << QString::fromUtf8(snapshot.text);
            if (std::exchange(holdUp, false))
                QThread::msleep(kBusyMs);
        });
        port.startWatching();
        QVERIFY(waitUntilWatching(read));

        holdUp = true;
        QProcess copier;
        const QStringList copied{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
        copyInTurn(copier, copied, kGapMs);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), copied.size(), 10000);
        QStringList kept; // the port hands texts over as the history keeps them
        for (const QString &text : copied)
            kept << KeptText(text);
        QCOMPARE(read, kept);
        port.stopWatching();
    }

    // The program's copy back is no new copy and is not reported; a text it puts there as new
    // (a text typed in by hand) is reported as any other program's copy.
    void ownWritesReportedOnlyWhenNew_data()
    {
        QTest::addColumn<bool>("asNew");
        QTest::newRow("copy back") << false;
        QTest::newRow("new text") << true;
    }
    void ownWritesReportedOnlyWhenNew()
    {
        QFETCH(bool, asNew);
        X11ClipboardPort port;
        QStringList read;
        connect(&port, &ClipboardPort::changed, this,
                [&](const ClipboardSnapshot &snapshot) { read << QString::fromUtf8(snapshot.text); });
        port.startWatching();
        QVERIFY(waitUntilWatching(read));

        const QString typed = QStringLiteral("typed by hand");
        if (asNew)
            port.setNewText(typed);
        else
            port.setText(typed);
        // This process serves the content: the watch reads it while the event loop runs. Changes
        // are reported in turn, so a later copy by another program marks the end.
        QTest::qWaitFor([&] { return !read.isEmpty(); }, 2000);
        QProcess later;
        copyInTurn(later, {QStringLiteral("later")}, 0);
        QVERIFY(later.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(read.contains(KeptText(QStringLiteral("later"))), 10000);
        const QStringList expected = asNew ? QStringList{KeptText(typed), KeptText(QStringLiteral("later"))}
                                           : QStringList{KeptText(QStringLiteral("later"))};
        QCOMPARE(read, expected);
        port.stopWatching();
    }

    // KWin's Xwayland bridge sends an INCR chunk it has not filled yet, padded with whatever its
    // buffer held, when the next one is asked for before it read that far from the Wayland
    // program: a large copy from there must still arrive whole.
    void aLargeCopyThroughTheCompositorsBridgeArrivesWhole()
    {
        QTemporaryDir dir;
        // The reader knows the bridge by its program's name.
        const QString bridge = dir.filePath(QStringLiteral("kwin_wayland"));
        QVERIFY(
            QFile::copy(QString::fromLocal8Bit(qgetenv("STOWIT_BIN_DIR")) + QStringLiteral("/bridge-owner"), bridge));
        QString copied;
        for (int line = 0; copied.size() < (2 << 20); ++line)
            copied += QStringLiteral("line %1 of a copy from a Wayland program\n").arg(line, 8, 10, QLatin1Char('0'));
        QFile file(dir.filePath(QStringLiteral("copied.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(copied.toUtf8());
        file.close();

        X11ClipboardPort port;
        QStringList read;
        connect(&port, &ClipboardPort::changed, this,
                [&](const ClipboardSnapshot &snapshot) { read << QString::fromUtf8(snapshot.text); });
        port.startWatching();
        QVERIFY(waitUntilWatching(read));
        QProcess owner;
        owner.start(bridge, {file.fileName()});
        QVERIFY(owner.waitForReadyRead(5000));
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 10000);
        const QString kept = KeptText(copied);
        QCOMPARE(read.first().size(), kept.size());
        QVERIFY(read.first() == kept);
        port.stopWatching();
        owner.kill();
        owner.waitForFinished();
    }

    // The reader's connection breaks when its X server goes away: the reader ends, and the
    // process lives on; ending it is the window thread's business.
    void theReaderEndsQuietlyWhenItsDisplayGoesAway()
    {
        PrivateXServer server(QSize(640, 480), PrivateXServer::WithoutWindowManager);
        QVERIFY(server.isRunning());
        XcbClipboardReader reader;
        bool read = false;
        connect(
            &reader, &XcbClipboardReader::changed, this, [&read] { read = true; }, Qt::QueuedConnection);
        // The reader opens the display that DISPLAY names when it starts.
        const QByteArray ownDisplay = qgetenv("DISPLAY");
        qputenv("DISPLAY", server.display().toLocal8Bit());
        std::unique_ptr<QThread> thread(QThread::create([&reader] { reader.run(); }));
        thread->start();
        // Its connection is open once it reads a copy made on that display.
        QProcess copier;
        copier.setProcessEnvironment(server.environment());
        for (int attempt = 0; attempt < 10 && !read; ++attempt) {
            copier.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-i"});
            copier.write("ready");
            copier.closeWriteChannel();
            copier.waitForFinished();
            QTest::qWaitFor([&read] { return read; }, 1000);
        }
        qputenv("DISPLAY", ownDisplay);
        QVERIFY(read);

        server.stop();
        QVERIFY(thread->wait(10000));
    }
};

QTEST_MAIN(TestX11Clipboard)
#include "tst_e2e_x11_clipboard.moc"
