#include "support/CaptureSession.h"

#include <QImage>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString activeWindowTitle()
{
    return ProgramUnderTest::run(QStringLiteral("xdotool"), {"getactivewindow", "getwindowname"}).trimmed();
}

QByteArray utf16(const QString &text, QStringConverter::Encoding order)
{
    QStringEncoder encode(order);
    return encode(text);
}

void click(const QString &window, int x, int y, int times)
{
    ProgramUnderTest::run(QStringLiteral("xdotool"),
                          {"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "--repeat",
                           QString::number(times), "--delay", "80", "1"});
}

// A copy of about `megabytes` MB in lines that differ, beyond what one X request carries.
QString longText(int megabytes)
{
    QString text;
    for (int line = 0; text.size() < megabytes << 20; ++line)
        text += QStringLiteral("line %1 of a long copy, caf\u00e9\n").arg(line);
    return text;
}

} // namespace

class TestCaptureEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void textAddressesAndRepeats()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        // The window manager focuses the new window a moment after it shows: settle that first.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Stow\\.It 2\\.3\\.2$"),
                           QStringLiteral("windowactivate"), QStringLiteral("--sync")});
        const QString foreground = activeWindowTitle();
        session.copyWithXclip("plain words\nsecond line");
        session.waitForItems(1);
        session.copyWithXclip("https://example.com/page");
        session.waitForItems(2);
        session.copyWithXclip("someone@example.org");
        session.waitForItems(3);
        session.copyWithXclip("https://example.com/page");
        QTest::qWait(1000);
        const QList<QJsonObject> items = session.waitForItems(3);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].value("ContentType").toInt(), 0);
        QCOMPARE(items[0].value("Caption").toString(), QStringLiteral("plain words"));
        QCOMPARE(items[0].value("TheContent").toString(), QStringLiteral("plain words\r\nsecond line\r\n"));
        QCOMPARE(items[0].value("ApplicationName").toString(), QStringLiteral("xclip"));
        QCOMPARE(items[0].value("CopiedFrom").toString(), foreground);
        QCOMPARE(items[1].value("ContentType").toInt(), 4);
        QCOMPARE(items[1].value("TimesUsed").toInt(), 2);
        QCOMPARE(items[2].value("ContentType").toInt(), 4);
        QCOMPARE(items[2].value("Caption").toString(), QStringLiteral("someone@example.org"));
    }

    void browserAndWordProcessor()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        session.copyWithOwner(QStringLiteral("A Browser Window"),
                              {"text/html=<meta charset=\"utf-8\"><p>Hello <b>bold</b> world</p>",
                               "text/plain=Hello bold world", "text/x-moz-url-priv=https://example.com/article"});
        QList<QJsonObject> items = session.waitForItems(1);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value("ContentType").toInt(), 5);
        QCOMPARE(items[0].value("Caption").toString(), QStringLiteral("Hello bold world"));
        QCOMPARE(items[0].value("CopiedFrom").toString(), QStringLiteral("https://example.com/article"));
        QCOMPARE(items[0].value("ApplicationName").toString(), QStringLiteral("clipboard-owner"));
        QVERIFY(items[0].value("TheContent").toString().startsWith(QStringLiteral("Version:0.9\r\n")));

        session.copyWithOwner(QStringLiteral("A Word Processor"),
                              {"text/rtf={\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Dear reader,\\par second\\par}",
                               "text/plain=Dear reader,\nsecond"});
        items = session.waitForItems(2);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1].value("ContentType").toInt(), 6);
        QCOMPARE(items[1].value("Caption").toString(), QStringLiteral("Dear reader,"));
        QCOMPARE(items[1].value("CopiedFrom").toString(), QStringLiteral("A Word Processor"));
    }

    // A browser's "Copy Image": an HTML without text beside the picture. The picture is the item
    // this copy kept, so it is the one marked used.
    void browserPictureIsMarkedUsed()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 200));
        QTemporaryDir elsewhere;
        const QString png = elsewhere.filePath(QStringLiteral("copied.png"));
        QVERIFY(image.save(png));
        session.copyWithOwner(QStringLiteral("A Browser Window"),
                              {"text/html=<meta charset=\"utf-8\"><img src=\"https://example.com/cat.png\" alt=\"\">",
                               "image/png=@" + png});
        const QList<QJsonObject> items = session.waitForItems(1);
        QCOMPARE(items.size(), 1);
        QVERIFY(items[0].value("Caption").toString().endsWith(QStringLiteral(".png")));
        QTRY_COMPARE_WITH_TIMEOUT(session.items().value(0).value("TimesUsed").toInt(), 1, 5000);
    }

    void copiesFromTheFirstMomentOnAreEachKept()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        // From the moment the window shows, each copy 100 ms after the one before is an item.
        constexpr int kCopies = 12;
        QStringList copied;
        for (int i = 0; i < kCopies; ++i) {
            copied << QStringLiteral("quick copy %1").arg(i);
            session.copyWithXclip(copied.last().toUtf8());
            QTest::qWait(100);
        }
        QStringList kept;
        for (const QJsonObject &item : session.waitForItems(kCopies, 15000)) {
            kept << item.value("Caption").toString();
            QCOMPARE(item.value("TimesUsed").toInt(), 1);
        }
        kept.sort();
        copied.sort();
        QCOMPARE(kept, copied);
    }

    // A long start: copies made while the history loads are kept once it is loaded, in order,
    // under the same rules and with the program that made them; what the clipboard held before
    // the start is no new copy.
    void copiesDuringTheLoadAreKept()
    {
        CaptureSession session({}, CaptureSession::Start::Later);
        session.copyWithXclip("on the clipboard before the start");
        session.startWithPauseBeforeLoad(5000);
        QVERIFY(session.waitUntilWatching());
        // The watch thread has just begun: give it a moment to ask for change notifications.
        QTest::qWait(500);
        // Apart, so that the watch reads each before the next replaces it.
        for (const char *text : {"first while loading", "second while loading", "first while loading"}) {
            session.copyWithXclip(text);
            QTest::qWait(500);
        }
        QVERIFY2(!session.windowShown(), "the copies must come while the history loads");
        session.waitForWindow();
        QVERIFY(session.ready());
        // The repeat is handled after both items are there.
        QTRY_COMPARE_WITH_TIMEOUT(session.items().value(0).value("TimesUsed").toInt(), 2, 10000);
        const QList<QJsonObject> items = session.items();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].value("Caption").toString(), QStringLiteral("first while loading"));
        QCOMPARE(items[1].value("Caption").toString(), QStringLiteral("second while loading"));
        QCOMPARE(items[1].value("TimesUsed").toInt(), 1);
        // Each xclip had ended (another copy took the clipboard) before the load was done.
        for (const QJsonObject &item : items)
            QCOMPARE(item.value("ApplicationName").toString(), QStringLiteral("xclip"));
    }

    void changesThatQueueUpCountOnceEach()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        session.copyWithXclip("said twice");
        QCOMPARE(session.waitForItems(1).size(), 1);
        // Faster than they are handled: some may be gone before they are read, but whatever is
        // read is counted for one change only.
        for (int i = 0; i < 6; ++i)
            session.copyWithXclip(QStringLiteral("in between %1").arg(i).toUtf8());
        session.copyWithXclip("said twice");
        session.settle();
        for (const QJsonObject &item : session.items()) {
            const bool repeated = item.value("Caption").toString() == QStringLiteral("said twice");
            QVERIFY2(item.value("TimesUsed").toInt() <= (repeated ? 2 : 1),
                     qPrintable(item.value("Caption").toString() + QStringLiteral(" counted ")
                                + QString::number(item.value("TimesUsed").toInt())));
        }
    }

    // Whatever the owner offers and however it answers, the window keeps answering while the
    // copy is read, and the copy is kept whole.
    void copyKeptWhole_data()
    {
        QTest::addColumn<QStringList>("ownerOptions");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<QString>("kept");
        const QString text = longText(4);
        QTest::newRow("4 MB text in chunks") << QStringList{} << QStringLiteral("text/plain") << text.toUtf8()
                                             << QString(text).replace(u'\n', QStringLiteral("\r\n"));
        const QString words = QStringLiteral("Gr\u00fc\u00dfe, \u4e16\u754c \U0001F600");
        const QString utf16Type = QStringLiteral("text/plain;charset=utf-16");
        QTest::newRow("UTF-16, little-endian mark")
            << QStringList{} << utf16Type << "\xFF\xFE" + utf16(words, QStringConverter::Utf16LE) << words + "\r\n";
        QTest::newRow("UTF-16, big-endian mark")
            << QStringList{} << utf16Type << "\xFE\xFF" + utf16(words, QStringConverter::Utf16BE) << words + "\r\n";
        QTest::newRow("UTF-16 without a mark")
            << QStringList{} << utf16Type << utf16(words, QStringConverter::Utf16LE) << words + "\r\n";
        QTest::newRow("owner answering slowly") << QStringList{"--answer-after-ms=400"} << QStringLiteral("text/plain")
                                                << QByteArray("slow but sure") << QStringLiteral("slow but sure\r\n");
        QTest::newRow("owner hanging, then recovering")
            << QStringList{"--hang-ms=6000"} << QStringLiteral("text/plain") << QByteArray("kept after the pause")
            << QStringLiteral("kept after the pause\r\n");
    }
    void copyKeptWhole()
    {
        QFETCH(QStringList, ownerOptions);
        QFETCH(QString, type);
        QFETCH(QByteArray, offered);
        QFETCH(QString, kept);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("offered")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(offered);
        file.close();
        CaptureSession session;
        QVERIFY(session.ready());
        session.copyWithOwner(QStringLiteral("A Copying Program"),
                              ownerOptions + QStringList{type + "=@" + file.fileName()});
        // Asked while a hanging owner still holds its answer back.
        QTest::qWait(1500);
        QVERIFY(session.answersAnotherStart());
        const QList<QJsonObject> items = session.waitForItems(1, 20000);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value("ContentType").toInt(), 0);
        QCOMPARE(items[0].value("ApplicationName").toString(), QStringLiteral("clipboard-owner"));
        const QString content = items[0].value("TheContent").toString();
        QCOMPARE(content.size(), kept.size());
        QVERIFY(content == kept);
    }

    void copyInsideThePreviewIsKept()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        session.copyWithXclip("first line of the note\nsecond line");
        QCOMPARE(session.waitForItems(1).size(), 1);
        const QString window = ProgramUnderTest::waitForWindow(kTitle);
        // The note's card, below the welcome item's; then its second line in the preview (right of
        // the 177 px panel and the 450 px grid), as a user selects it, and Ctrl+C.
        click(window, 420, 248, 1);
        QTest::qWait(1000);
        click(window, 720, 95, 3);
        ProgramUnderTest::run(QStringLiteral("xdotool"), {"key", "ctrl+c"});
        const QList<QJsonObject> items = session.waitForItems(2);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1].value("Caption").toString(), QStringLiteral("second line"));
        QCOMPARE(items[1].value("ApplicationName").toString(), QStringLiteral("StowIt"));
    }

    void nothingIsKept_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("owned");
        QTest::newRow("refused application") << QStringList{"AppsNotToStore=XCLIP"} << QStringList{};
        QTest::newRow("clipboard not a source") << QStringList{"ClipboardAsSource=0"} << QStringList{};
        QTest::newRow("password manager's secret")
            << QStringList{} << QStringList{"text/plain=hunter2", "x-kde-passwordManagerHint=secret"};
    }
    void nothingIsKept()
    {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, owned);
        CaptureSession session(settings);
        QVERIFY(session.ready());
        if (owned.isEmpty())
            session.copyWithXclip("https://not.kept.example.com");
        else
            session.copyWithOwner(QStringLiteral("Password Safe"), owned);
        session.settle();
        QCOMPARE(session.items().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCaptureEndToEnd)
#include "tst_e2e_capture.moc"
