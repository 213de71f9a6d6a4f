/*
 * Checks the settings catalogue against a settings document in memory: names, defaults, ranges and
 * the text each kind of value is stored as. The data functions pass pointers to the catalogue's
 * objects as columns, and the matching test reads an empty document for the default, then writes
 * and looks at the raw text. Later tests start from given lines or raw strings, to show what
 * reading does with odd input and what writing leaves alone. Settings hold no value themselves: it
 * lives in the document handed to read and write, so a fresh document isolates one row from the
 * next.
 */
#include "core/SettingKeys.h"

#include <QTest>

// Test columns carry their values by meta type. These declarations make the pointers usable in
// addColumn and QFETCH, and must stand at global scope ahead of that use.
Q_DECLARE_METATYPE(const BoolSetting *)
Q_DECLARE_METATYPE(const IntegerSetting *)
Q_DECLARE_METATYPE(const ChoiceSetting *)
Q_DECLARE_METATYPE(const TextSetting *)

namespace {

// Section names go without brackets here; the brackets belong to the header lines given to
// documentOf.
const char *const kGeneral = "General Settings";
const char *const kEmail = "Email";
const char *const kPosition = "Application Position";

// Builds a document from raw lines, so a test can store spellings and values that a setting's own
// write would not produce. A key line belongs to the section header above it.
SettingsDocument documentOf(const QStringList &lines)
{
    SettingsDocument document;
    document.setLines(lines);
    return document;
}

} // namespace

// The expected names and defaults are the settings catalogue's, typed in again: a wrong key,
// section or default in the catalogue shows here.
class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    void boolDefaults_data()
    {
        using namespace Preferences;
        QTest::addColumn<const BoolSetting *>("setting");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expected");
        // Takes the setting by reference and stores its address, so the object has to outlive the
        // data function; a temporary would leave a dangling pointer in the row. The key doubles as
        // the row's name.
        const auto row = [](const BoolSetting &s, const char *section, const char *key, bool expected) {
            QTest::newRow(key) << &s << QString::fromLatin1(section) << QString::fromLatin1(key) << expected;
        };
        row(ClipboardAsSource, kGeneral, "ClipboardAsSource", true);
        row(ShellAsSource, kGeneral, "ShellAsSource", false);
        row(LastUsed, kGeneral, "LastUsed", true);
        row(MostUsed, kGeneral, "MostUsed", true);
        row(Favorites, kGeneral, "Favorites", true);
        row(ZipFolder, kGeneral, "ZipFolder", false);
        row(CopyText, kGeneral, "CopyText", true);
        row(ShowSidebar, kGeneral, "ShowSidebar", false);
        row(CopyEmails, kGeneral, "CopyEmails", true);
        row(CopyURLs, kGeneral, "CopyURLs", true);
        row(CopyHTML, kGeneral, "CopyHTML", true);
        row(CopyRTF, kGeneral, "CopyRTF", true);
        row(CopyGraphics, kGeneral, "CopyGraphics", true);
        row(CopyFiles, kGeneral, "CopyFiles", true);
        row(CopyFolders, kGeneral, "CopyFolders", true);
        row(CheckVersionStartup, kGeneral, "CheckVersionStartup", false);
        row(PlaySound, kGeneral, "PlaySound", false);
        row(StartMinimize, kGeneral, "StartMinimize", false);
        row(StartWizard, kGeneral, "StartWizard", true);
        row(ShowTaskbarEntry, kGeneral, "ShowTaskbarEntry", false);
        row(ShowProgressPopup, kGeneral, "ShowProgressPopup", true);
        row(ConfirmDelete, kGeneral, "ConfirmDelete", true);
        row(SidebarShowIcons, kGeneral, "SidebarShowIcons", true);
        row(ConfirmExit, kGeneral, "ConfirmExit", false);
        row(MinimizeX, kGeneral, "MinimizeX", false);
        row(Aero, kGeneral, "Aero", true);
        row(kvScrapbookActive, kGeneral, "kvScrapbookActive", true);
        // Outside the general section the object's name and its key differ: EmailSSL is stored as
        // SSL under Email, so the key can't be derived from the name.
        row(EmailSSL, kEmail, "SSL", false);
        row(WindowMaximized, kPosition, "Maximized", false);
    }
    void boolDefaults()
    {
        QFETCH(const BoolSetting *, setting);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, expected);
        QCOMPARE(setting->sectionName(), section);
        QCOMPARE(setting->keyName(), key);
        SettingsDocument document;
        QCOMPARE(setting->read(document), expected);
        // Reading a default must not store it, or a later reader could no longer tell a chosen
        // value from a missing one.
        QVERIFY(!setting->isStored(document));

        // The opposite of the default is written, so the value read back can't be the default
        // again. With a default of true, the stored text is "0" and the read gives false.
        setting->write(document, !expected);
        QCOMPARE(document.readString(section, key), expected ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(setting->read(document), !expected);
    }

    void integerDefaults_data()
    {
        using namespace Preferences;
        QTest::addColumn<const IntegerSetting *>("setting");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("expected");
        const auto row = [](const IntegerSetting &s, const char *section, const char *key, qint64 expected) {
            QTest::newRow(key) << &s << QString::fromLatin1(section) << QString::fromLatin1(key) << expected;
        };
        row(LastUsedCount, kGeneral, "LastUsedCount", 10);
        row(MostUsedCount, kGeneral, "MostUsedCount", 10);
        row(WarnLimit, kGeneral, "WarnLimit", 10);
        row(FileSize, kGeneral, "FileSize", 0);
        row(FolderSize, kGeneral, "FolderSize", 0);
        row(LimitItems, kGeneral, "LimitItems", 0);
        row(LimitKB, kGeneral, "LimitKB", 0);
        row(SidebarTransparency, kGeneral, "SidebarTransparency", 200);
        row(OlderThanDays, kGeneral, "OlderThanDays", 0);
        row(FileVersionsToKeep, kGeneral, "FileVersionsToKeep", 1);
        row(ClippedTextSize, kGeneral, "ClippedTextSize", 10);
        row(ActiveLevel, kGeneral, "ActiveLevel", 2);
        // The key contains blanks, which the object's name can't show.
        row(MainSplitterVertical, kGeneral, "Main Splitter Vertical", 450);
        row(MainSplitterHorizontal, kGeneral, "Main Splitter Horizontal", 450);
        row(EmailPort, kEmail, "Port", 25);
        row(WindowWidth, kPosition, "Width", 1000);
        row(WindowHeight, kPosition, "Height", 720);
    }
    void integerDefaults()
    {
        QFETCH(const IntegerSetting *, setting);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(qint64, expected);
        QCOMPARE(setting->sectionName(), section);
        QCOMPARE(setting->keyName(), key);
        SettingsDocument document;
        QCOMPARE(setting->read(document), expected);
        // One more than the default tells a stored value from a missing one: LastUsedCount goes
        // from 10 to the text "11". The raw text is compared, so this shows what write stores
        // without read's clamping in between.
        setting->write(document, expected + 1);
        QCOMPARE(document.readString(section, key), QString::number(expected + 1));
    }

    void choiceDefaults_data()
    {
        using namespace Preferences;
        QTest::addColumn<const ChoiceSetting *>("setting");
        QTest::addColumn<QString>("key");
        // The number of choices, not the highest value: with 3 the values run from 0 to 2.
        QTest::addColumn<int>("choices");
        QTest::newRow("HTMLStore") << &HTMLStore << "HTMLStore" << 3;
        QTest::newRow("GraphicsStore") << &GraphicsStore << "GraphicsStore" << 3;
        QTest::newRow("DoubleClickOption") << &DoubleClickOption << "DoubleClickOption" << 2;
        QTest::newRow("Layout") << &Layout << "Layout" << 2;
    }
    void choiceDefaults()
    {
        QFETCH(const ChoiceSetting *, setting);
        QFETCH(QString, key);
        QFETCH(int, choices);
        QCOMPARE(setting->sectionName(), QString::fromLatin1(kGeneral));
        QCOMPARE(setting->keyName(), key);
        QCOMPARE(setting->choices, choices);
        // The first choice, 0, is the default of these four settings, so the rows need no column
        // for it.
        QCOMPARE(setting->read(SettingsDocument()), 0);
    }

    void textDefaults_data()
    {
        using namespace Preferences;
        QTest::addColumn<const TextSetting *>("setting");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const auto row = [](const TextSetting &s, const char *section, const char *key, const char *expected) {
            QTest::newRow(key) << &s << QString::fromLatin1(section) << QString::fromLatin1(key)
                               << QString::fromLatin1(expected);
        };
        // "++" is what a reader of this setting gets when nothing is stored; readerVariants shows
        // a second reader of the same key that gets an empty text instead.
        row(HotKey, kGeneral, "HotKey", "++");
        row(DateFormat, kGeneral, "DateFormat", "dd/mm/yyyy");
        row(TimeFormat, kGeneral, "TimeFormat", "hh:nn");
        row(SoundFile, kGeneral, "SoundFile", "");
        row(UserName, kGeneral, "UserName", "");
        row(CurrentWorkingFolder, kGeneral, "CurrentWorkingFolder", "");
        row(Language, kGeneral, "Language", "English");
        row(AccessTokenExpiration, kGeneral, "AccessTokenExpiration", "");
        row(AccessToken, kGeneral, "AccessToken", "");
        row(FaqAddress, kGeneral, "FaqAddress", "https://www.stow.it/faq.html");
        row(EmailName, kEmail, "Name", "");
        row(EmailAddress, kEmail, "Email", "");
        row(EmailPassword, kEmail, "Pass", "");
        row(EmailServer, kEmail, "Server", "");
    }
    void textDefaults()
    {
        QFETCH(const TextSetting *, setting);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(setting->sectionName(), section);
        QCOMPARE(setting->keyName(), key);
        SettingsDocument document;
        QCOMPARE(setting->read(document), expected);
        // The blank shows that a plain text is stored without quotes, unlike a list entry with a
        // blank in it, which gets them.
        setting->write(document, QStringLiteral("x y"));
        QCOMPARE(document.readString(section, key), QStringLiteral("x y"));
    }

    void listsAreEmptyByDefault()
    {
        using namespace Preferences;
        const SettingsDocument empty;
        // No data row names the setting here, so its key is passed as the failure message. The two
        // loops are separate because a braced list needs elements of one type.
        for (const ListSetting *list : {&ExtensionsList, &FoldersList, &WorkingFolders, &Groups, &AppsNotToStore})
            QVERIFY2(list->read(empty).isEmpty(), list->key);
        for (const CheckedEntriesSetting *checks : {&SelectedExtensions, &SelectedFolders})
            QVERIFY2(checks->read(empty).isEmpty(), checks->key);
        // The defaults of these three come from the caller at read time, as in computedDefaults,
        // so just their keys can be checked here.
        QCOMPARE(SidebarLocation.keyName(), QStringLiteral("SidebarLocation"));
        QCOMPARE(WindowLeft.keyName(), QStringLiteral("Left"));
        QCOMPARE(WindowTop.keyName(), QStringLiteral("Top"));
    }

    void rangeClamping_data()
    {
        using namespace Preferences;
        QTest::addColumn<const IntegerSetting *>("setting");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("expected");
        // The rows around both ends fix the ranges: 1 to 25 for the counts, 1 to 50 for file
        // versions, 6 to 76 for the text size and 0 to 255 for transparency.
        QTest::newRow("count below") << &LastUsedCount << "0" << qint64(1);
        QTest::newRow("count above") << &MostUsedCount << "26" << qint64(25);
        QTest::newRow("count in range") << &LastUsedCount << "25" << qint64(25);
        // A leading $ marks a hex number: $1A is 26, one above the range, so it reads as 25.
        QTest::newRow("count as hex, above") << &LastUsedCount << "$1A" << qint64(25);
        QTest::newRow("versions zero") << &FileVersionsToKeep << "0" << qint64(1);
        QTest::newRow("versions above") << &FileVersionsToKeep << "51" << qint64(50);
        QTest::newRow("text size below") << &ClippedTextSize << "5" << qint64(6);
        QTest::newRow("text size above") << &ClippedTextSize << "77" << qint64(76);
        QTest::newRow("text size edge") << &ClippedTextSize << "76" << qint64(76);
        QTest::newRow("transparency negative") << &SidebarTransparency << "-1" << qint64(0);
        QTest::newRow("transparency above") << &SidebarTransparency << "256" << qint64(255);
        // Text that is not a number gives the default 10, not the nearest end of the range.
        QTest::newRow("unreadable: the default") << &ClippedTextSize << "big" << qint64(10);
        // "0 is no limit" keys have no range: readers decide what other values mean.
        QTest::newRow("no range: negative kept") << &LimitItems << "-3" << qint64(-3);
        // Five thousand million doesn't fit in 32 bits, so this also holds the reading to 64 bits.
        QTest::newRow("no range: large kept") << &FileSize << "5000000000" << qint64(5000000000);
    }
    void rangeClamping()
    {
        QFETCH(const IntegerSetting *, setting);
        QFETCH(QString, stored);
        QFETCH(qint64, expected);
        SettingsDocument document;
        // Stored as raw text, because the setting's write takes a number and could not produce
        // "$1A" or "big". Clamping happens on reading, so out-of-range text may stay in the
        // document.
        document.writeString(setting->sectionName(), setting->keyName(), stored);
        QCOMPARE(setting->read(document), expected);
    }

    void choicesAreNotClamped()
    {
        // A layout of 7 sizes the grid by height without moving the preview below it.
        const SettingsDocument document = documentOf({"[General Settings]", "Layout=7", "DoubleClickOption=-1"});
        QCOMPARE(Preferences::Layout.read(document), 7);
        // The choice count of 2 is no limit on reading: -1 comes back as stored, so code that uses
        // a choice has to cope with values outside 0 and 1.
        QCOMPARE(Preferences::DoubleClickOption.read(document), -1);
    }

    void keysMatchWithoutCase()
    {
        SettingsDocument document =
            documentOf({"[general SETTINGS]", "zipfolder=1", "CLIPPEDTEXTSIZE=20", "dateformat=yyyy-mm-dd", "[email]",
                        "server=smtp.example.org", "[APPLICATION position]", "wIdTh=800"});
        QCOMPARE(Preferences::ZipFolder.read(document), true);
        QCOMPARE(Preferences::ClippedTextSize.read(document), 20);
        QCOMPARE(Preferences::DateFormat.read(document), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(Preferences::EmailServer.read(document), QStringLiteral("smtp.example.org"));
        QCOMPARE(Preferences::WindowWidth.read(document), 800);

        // Writing replaces the line in its stored spelling rather than adding a second one.
        Preferences::ZipFolder.write(document, false);
        Preferences::WindowWidth.write(document, 900);
        // Names keep the spelling they were stored in, and the two changed values stay in their
        // places. The empty lines after the sections are expected although the input had none.
        QCOMPARE(document.lines(),
                 (QStringList{"[general SETTINGS]", "zipfolder=0", "CLIPPEDTEXTSIZE=20", "dateformat=yyyy-mm-dd", "",
                              "[email]", "server=smtp.example.org", "", "[APPLICATION position]", "wIdTh=900", ""}));
    }

    void unknownKeysSurviveWrites()
    {
        SettingsDocument document = documentOf(
            {"[General Settings]", "FutureOption=abc", "ZipFolder=1", "[Plugins]", "Enabled=1", "free line"});
        // This key exists, so its line is replaced where it stands. The keys written after it are
        // new: they go to the end of their section in the order of the calls, and Email, which has
        // no section yet, gets one at the end of the document.
        Preferences::ZipFolder.write(document, false);
        Preferences::Groups.write(document, {QStringLiteral("work"), QStringLiteral("home page")});
        Preferences::EmailPort.write(document, 465);
        Preferences::SelectedFolders.write(document, {QStringLiteral("/srv/")});
        // FutureOption, the Plugins section and even a line without an equals sign must survive.
        // "home page" is quoted for its blank, and /srv/ is stored with its length of 5 in front.
        QCOMPARE(document.lines(), (QStringList{"[General Settings]", "FutureOption=abc", "ZipFolder=0",
                                                "Groups=work,\"home page\"", "SelectedFolders=;5:/srv/", "",
                                                "[Plugins]", "Enabled=1", "free line", "", "[Email]", "Port=465", ""}));
    }

    // Two pairs of settings share a key but differ in their default, so which object a caller
    // reads through matters as long as nothing is stored.
    void readerVariants()
    {
        using namespace Preferences;
        SettingsDocument document;
        // The dialog shows an empty name; mail goes out under the product's name.
        QCOMPARE(EmailName.read(document), QString());
        QCOMPARE(MailSenderName.read(document), QStringLiteral("Sent By Stow.it"));
        // Start-up turns the text into a key sequence, where "++" is not "no key".
        QCOMPARE(HotKey.read(document), QStringLiteral("++"));
        QCOMPARE(HotKeySequence.read(document), QString());
        // A variant is the same key: a stored value wins for every reader.
        EmailName.write(document, QStringLiteral("Ann"));
        // A real key combination passes through both readers unchanged; they differ just in what
        // they give for a missing value.
        HotKey.write(document, QStringLiteral("CTRL+ALT+V"));
        QCOMPARE(MailSenderName.read(document), QStringLiteral("Ann"));
        QCOMPARE(HotKeySequence.read(document), QStringLiteral("CTRL+ALT+V"));
        QCOMPARE(MailSenderName.sectionName(), EmailName.sectionName());
    }

    void computedDefaults()
    {
        using namespace Preferences;
        SettingsDocument document;
        // Stands for a default worked out at run time. The second argument of read is what comes
        // back while the key is not stored.
        const QStringList local{QStringLiteral("/opt/stowit/data/")};
        QCOMPARE(WindowLeft.read(document, 460), 460);
        QCOMPARE(SidebarLocation.read(document, 1720), 1720);
        QCOMPARE(CurrentWorkingFolder.read(document, local.first()), local.first());
        QCOMPARE(WorkingFolders.read(document, local), local);
        // A negative position is a real value and must not be taken for a missing one, so -8 wins
        // over the 460 passed in.
        WindowLeft.write(document, -8);
        // Writing an empty list still stores the key. Were the line left out or removed, the next
        // read would bring the fallback back.
        WorkingFolders.write(document, {});
        QCOMPARE(WindowLeft.read(document, 460), -8);
        // Stored, even empty, is what the user chose.
        QCOMPARE(WorkingFolders.read(document, local), QStringList());
    }

    void nonZeroIsTrue_data()
    {
        QTest::addColumn<QString>("stored");
        // One stored text is read through a setting that is off by default and one that is on.
        // Where the two columns differ, the text was not a number and the default decided.
        QTest::addColumn<bool>("whenDefaultFalse");
        QTest::addColumn<bool>("whenDefaultTrue");
        QTest::newRow("1") << "1" << true << true;
        QTest::newRow("0") << "0" << false << false;
        QTest::newRow("7") << "7" << true << true;
        QTest::newRow("-1") << "-1" << true << true;
        QTest::newRow("hex non-zero") << "$10" << true << true;
        QTest::newRow("hex zero") << "$0" << false << false;
        // Words are not understood: "true" reads as false where the default is false.
        QTest::newRow("word: the default") << "true" << false << true;
        QTest::newRow("empty: the default") << "" << false << true;
    }
    void nonZeroIsTrue()
    {
        QFETCH(QString, stored);
        QFETCH(bool, whenDefaultFalse);
        QFETCH(bool, whenDefaultTrue);
        // Both keys get the same text, so a difference between the two reads can come from their
        // defaults alone.
        const SettingsDocument document =
            documentOf({"[General Settings]", "ZipFolder=" + stored, "CopyText=" + stored});
        QCOMPARE(Preferences::ZipFolder.read(document), whenDefaultFalse);
        QCOMPARE(Preferences::CopyText.read(document), whenDefaultTrue);
    }

    void commaTextLists()
    {
        // Blanks and commas both part entries, and the two blanks in a row make no empty entry.
        // Quotes hold "my app.exe" together.
        const SettingsDocument stored = documentOf({"[General Settings]", "AppsNotToStore=calc.exe  \"my app.exe\",x"});
        QCOMPARE(Preferences::AppsNotToStore.read(stored), (QStringList{"calc.exe", "my app.exe", "x"}));

        SettingsDocument document;
        // Entries holding a comma, a blank or a quote have to be quoted on writing, with inner
        // quotes kept apart from the closing one; otherwise "a,b" would come back as two entries.
        const QStringList groups{"a,b", "say \"hi\"", "plain"};
        Preferences::Groups.write(document, groups);
        QCOMPARE(Preferences::Groups.read(document), groups);
    }

    void checkedEntries_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        // A semicolon opens the text, then each entry follows as its length, a colon and its
        // characters: 2 and .c, then 4 and .txt, with nothing between the entries.
        QTest::newRow("two extensions") << QStringList{".c", ".txt"} << ";2:.c4:.txt";
        // An empty list is stored as an empty text, without the opening semicolon.
        QTest::newRow("none checked") << QStringList{} << "";
        // The length alone tells where an entry ends: after 4 the next four characters "1:2;" are
        // taken as they are, and the following 5 starts the second entry. Looking for separators
        // would cut the entry apart.
        QTest::newRow("entry holding the separators") << QStringList{"1:2;", "/a b/"} << ";4:1:2;5:/a b/";
        // The path has 15 characters, so the length takes two digits and must be read up to the
        // colon.
        QTest::newRow("ten characters and more") << QStringList{"/home/ann/docs/"} << ";15:/home/ann/docs/";
    }
    void checkedEntries()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QCOMPARE(JoinCheckedEntries(entries), text);
        QCOMPARE(SplitCheckedEntries(text), entries);
        SettingsDocument document;
        Preferences::SelectedExtensions.write(document, entries);
        // The key is asked for in small letters on purpose, as the document finds keys without
        // regard to case.
        QCOMPARE(document.readString(QString::fromLatin1(kGeneral), QStringLiteral("selectedextensions")), text);
        QCOMPARE(Preferences::SelectedExtensions.read(document), entries);
    }

    void damagedCheckedEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no leading semicolon") << "2:.c" << QStringList{};
        QTest::newRow("length not a number") << ";x:.c" << QStringList{};
        // 9 asks for more than the four characters left, so reading ends there. The entry before
        // it is kept, and no shortened one is added.
        QTest::newRow("length past the end") << ";2:.c9:.txt" << QStringList{".c"};
        QTest::newRow("no colon") << ";2:.c4" << QStringList{".c"};
        // A minus sign must not lead to a step backwards through the text; reading ends with no
        // entries.
        QTest::newRow("negative length") << ";-1:.c" << QStringList{};
    }
    void damagedCheckedEntries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        // Damage is no error for the caller: the result is the entries read before it, which may
        // be none.
        QCOMPARE(SplitCheckedEntries(text), entries);
    }

    void builtInExtensions()
    {
        const QStringList extensions = Preferences::BuiltInExtensions();
        // A fixed count, so adding or removing an extension has to be repeated here.
        QCOMPARE(extensions.size(), 41);
        // Sorting a copy and dropping its duplicates changes nothing if the list is already in
        // order and free of repeats, so one comparison checks both. The sort is case-sensitive, so
        // capitals would come before small letters.
        QStringList sorted = extensions;
        sorted.sort();
        sorted.removeDuplicates();
        QCOMPARE(extensions, sorted);
        QVERIFY(extensions.contains(QStringLiteral(".txt")));
    }
};

// Runs without an application object, which these tests on documents in memory do not need.
QTEST_APPLESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
