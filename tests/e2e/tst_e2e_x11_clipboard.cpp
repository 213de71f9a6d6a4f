#include "formats/text/LineEnds.h"
#include "platform/linux/X11ClipboardPort.h"
#include "platform/linux/XcbClipboardReader.h"
#include "support/PrivateXServer.h"

#include <QGuiApplication>
#include <QProcess>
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
        // The watch is in place once a copy is seen: one made before that goes unseen.
        for (int attempt = 0; attempt < 10; ++attempt) {
            QProcess ready;
            copyInTurn(ready, {QStringLiteral("ready")}, 0);
            QVERIFY(ready.waitForFinished());
            if (QTest::qWaitFor([&] { return !read.isEmpty(); }, 1000))
                break;
        }
        QVERIFY(!read.isEmpty());
        read.clear();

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

    // The reader's connection breaks when its X server goes away: the reader ends, and the
    // process lives on; ending it is the window thread's business.
    void theReaderEndsQuietlyWhenItsDisplayGoesAway()
    {
        PrivateXServer server(QSize(640, 480), PrivateXServer::WithoutWindowManager);
        QVERIFY(server.isRunning());
        XcbClipboardReader reader;
        bool read = false;
        connect(&reader, &XcbClipboardReader::changed, this, [&read] { read = true; }, Qt::QueuedConnection);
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
