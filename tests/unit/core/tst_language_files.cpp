/*
 * Tests how the bytes of a language file become translations and how a translator picks its file.
 * The parse rows hand raw bytes to LanguageFile::parse and look up one text, so encodings and line
 * rules are checked without touching the disk. The other tests write .clf files to a temporary
 * folder, set Language in a settings document held in memory and ask for a text, which comes back
 * unchanged when there is no translation. A translator must follow later changes to its settings
 * and its file, as the last test alters both under one object.
 */
#include "core/DataFolders.h"
#include "core/LanguageFile.h"
#include "core/LanguageTranslator.h"
#include "core/SettingsDocument.h"
#include "core/Texts.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

namespace {

QByteArray utf16le(const QString &text)
{
    // The encoder writes no byte order mark by default, so the two bytes are put in front by hand.
    return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text);
}

void write(const QString &path, const QByteArray &bytes)
{
    // WriteOnly empties an existing file, so a second write replaces the whole text. The file
    // closes as the function returns, which puts the bytes on disk before a translator looks for
    // them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("translation"); // null: none
        const QByteArray plain("[Strings]\r\nSettings=Einstellungen\r\n");
        QTest::newRow("UTF-8") << plain << "Settings"
                               << "Einstellungen";
        QTest::newRow("UTF-16 with its mark") << utf16le(QStringLiteral("[Strings]\r\nDelete=L\u00f6schen\r\n"))
                                              << "Delete" << QStringLiteral("L\u00f6schen");
        QTest::newRow("UTF-16, big end first")
            << QByteArray("\xFE\xFF\0[\0S\0t\0r\0i\0n\0g\0s\0]\0\n\0a\0=\0b", 32) << "a"
            << "b";
        // The literal is split because a hex escape takes in the hex digits that follow it:
        // written in one piece, \x96 would swallow the two f's.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF[Strings]\nOpen=\xC3\x96"
                                                           "ffnen")
                                             << "Open" << QStringLiteral("\u00d6ffnen");
        // 0xD6 followed by f is not valid UTF-8, so the bytes have to be read as Windows-1252,
        // where 0x80 is the euro sign.
        QTest::newRow("Western code page") << QByteArray("[Strings]\nOpen=\xD6"
                                                         "ffnen \x80")
                                           << "Open" << QStringLiteral("\u00d6ffnen \u20ac");
        QTest::newRow("key in other case") << plain << "SETTINGS"
                                           << "Einstellungen";
        // Blanks around key and value are dropped, then the pair of quotes; blanks inside the
        // quotes stay.
        QTest::newRow("blanks and quotes") << QByteArray("[Strings]\n  Copy  =  \" Kopieren \"  \n") << "Copy"
                                           << " Kopieren ";
        QTest::newRow("section name in other case") << QByteArray("[strings]\nCopy=Kopieren") << "Copy"
                                                    << "Kopieren";
        QTest::newRow("no [Strings] section") << QByteArray("Copy=Kopieren\n[Other]\nCopy=Nein") << "Copy" << QString();
        QTest::newRow("another section after it") << QByteArray("[Strings]\n[Other]\nCopy=Nein") << "Copy" << QString();
        QTest::newRow("the first of two lines") << QByteArray("[Strings]\nCopy=Eins\nCopy=Zwei") << "Copy"
                                                << "Eins";
        QTest::newRow("broken lines passed over")
            << QByteArray("[Strings]\nno equals sign\n=no key\n;Copy=comment\nCopy=Kopieren") << "Copy"
            << "Kopieren";
        // An empty value counts as no translation: the lookup gives null, so the caller can fall
        // back to the original text.
        QTest::newRow("an empty translation") << QByteArray("[Strings]\nCopy=") << "Copy" << QString();
        QTest::newRow("cut to 2047") << QByteArray("[Strings]\nLong=") + QByteArray(3000, 'x') << "Long"
                                     << QString(2047, u'x');
        // These texts hold characters that mean something else in the file. The one with a line
        // break, for example, is split into a line "two" and a line "lines=x", so no line has the
        // whole text as its key.
        for (const char *text : {"a=b", "[Strings", ";comment", "two\nlines"})
            QTest::addRow("never a key: %s", text) << QByteArray("[Strings]\n") + text + "=x" << text << QString();
        // The mark takes 2 bytes and the thirteen characters up to b take 26, so byte 29 is half a
        // character. It must not cost the entry before it.
        QTest::newRow("odd UTF-16") << QByteArray("\xFF\xFE[\0S\0t\0r\0i\0n\0g\0s\0]\0\n\0a\0=\0b\0c", 29) << "a"
                                    << "b";
    }
    void parse()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QString, translation);
        const QString found = LanguageFile::parse(file).lookup(text);
        // QCOMPARE takes a null and an empty string as equal, so null is compared separately;
        // otherwise an empty result would pass for "none".
        QCOMPARE(found.isNull(), translation.isNull());
        if (!translation.isNull())
            QCOMPARE(found.left(translation.size()), translation);
    }

    // What TranslateText returns with each setting of Language and state of its file.
    void translate_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English, although English.clf exists") << "English"
                                                              << "Settings"
                                                              << "Settings";
        QTest::newRow("German") << "German"
                                << "Settings"
                                << "Einstellungen";
        QTest::newRow("no file") << "Klingon"
                                 << "Settings"
                                 << "Settings";
        // The test also puts a German.clf in the working folder. Its text "Outside" would show if
        // the name were followed there.
        QTest::newRow("a name leaving the folder") << "../German"
                                                   << "Settings"
                                                   << "Settings";
        const QString longText(5000, u'w');
        QTest::newRow("a long text without translation") << "German" << longText << longText;
    }
    void translate()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TempFolder tmp;
        const DataFolders folders = DataFolders::forExecutableFolder(tmp.path());
        const QString &folder = folders.settings;
        // Opening a file for writing does not create its folder, so this has to come before the
        // writes.
        QDir().mkpath(folder);
        write(folder + QStringLiteral("English.clf"), "[Strings]\nSettings=Wrong\n");
        write(folder + QStringLiteral("German.clf"), "[Strings]\nSettings=Einstellungen\n");
        write(folders.working + QStringLiteral("German.clf"), "[Strings]\nSettings=Outside\n");
        SettingsDocument settings;
        settings.setLines({"[General Settings]", "Language=" + language});
        LanguageTranslator translator(settings, folders);
        // TranslateText is a free function and reaches this translator through install(); the next
        // test calls translate() on the object and needs no install.
        translator.install();
        QCOMPARE(TranslateText(text), shown);
    }

    // The file is read again once it changed, also when only its time did.
    void aChangedFileIsReadAgain()
    {
        TempFolder tmp;
        const DataFolders folders = DataFolders::forExecutableFolder(tmp.path());
        const QString &folder = folders.settings;
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("German.clf");
        write(file, "[Strings]\nCopy=Kopieren\n");
        SettingsDocument settings;
        settings.setLines({"[General Settings]", "Language=German"});
        LanguageTranslator translator(settings, folders);
        QCOMPARE(translator.translate(QStringLiteral("Copy")), QStringLiteral("Kopieren"));
        // "Kopiere!" has eight characters like "Kopieren", so the file keeps its size and a size
        // check alone would miss the change.
        write(file, "[Strings]\nCopy=Kopiere!\n");
        QFile touched(file);
        // ReadWrite keeps the content, where WriteOnly would empty it. The time is moved five
        // seconds ahead so that it differs even if both writes fall within one tick of the file
        // system's clock.
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        touched.close();
        QCOMPARE(translator.translate(QStringLiteral("Copy")), QStringLiteral("Kopiere!"));
        // Now the file is shorter and its time goes back from five seconds ahead to the present,
        // so looking just for a newer time would miss this change.
        write(file, "[Strings]\nCopy=Kopie\n");
        QCOMPARE(translator.translate(QStringLiteral("Copy")), QStringLiteral("Kopie"));
        settings.setLines({"[General Settings]", "Language=English"});
        QCOMPARE(translator.translate(QStringLiteral("Copy")), QStringLiteral("Copy"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_language_files.moc"
