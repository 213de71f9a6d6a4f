/*
 * Tests how changed settings are found, announced and saved. Two documents are compared into a
 * SettingChanges, which the store passes on through its changed signal unless it is empty. Saving
 * writes the document as a scrambled file into a folder and reports a failure through the dialogs,
 * here ScriptedDialogs, whose shown list the test reads. The store gets document, folders and
 * dialogs from outside, so a test sets these up before it makes the store.
 */
#include "core/DataFolders.h"
#include "core/ScrambledFile.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QSignalSpy>
#include <QTest>

namespace {

SettingsDocument documentOf(const QStringList &lines)
{
    SettingsDocument document;
    document.setLines(lines);
    return document;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    // Layout is the key each row looks at; DateFormat stays as it was in every row.
    void changesBetweenTwoDocuments_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("layoutChanged");
        const QString general = QStringLiteral("[General Settings]");
        const QString date = QStringLiteral("DateFormat=dd.MM.yyyy");
        QTest::newRow("same") << QStringList{general, "Layout=1", date} << QStringList{general, "Layout=1", date}
                              << false;
        QTest::newRow("other value") << QStringList{general, "Layout=0", date} << QStringList{general, "Layout=1", date}
                                     << true;
        // A key that appears counts as changed whatever its value, and in the next row so does one
        // that disappears.
        QTest::newRow("written anew") << QStringList{general, date} << QStringList{general, date, "Layout=0"} << true;
        QTest::newRow("erased") << QStringList{general, "Layout=1", date} << QStringList{general, date} << true;
        // Key names are matched without regard to case, and the value is 1 on both sides, so
        // nothing has changed.
        QTest::newRow("key spelt in other case")
            << QStringList{general, "layout=1", date} << QStringList{general, "LAYOUT=1", date} << false;
        // Only the Layout under [Email] goes from 1 to 2; the setting is the one in [General
        // Settings], so it counts as unchanged.
        QTest::newRow("same key in another section")
            << QStringList{general, "Layout=1", date, "[Email]", "Layout=1"}
            << QStringList{general, "Layout=1", date, "[Email]", "Layout=2"} << false;
    }
    void changesBetweenTwoDocuments()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, layoutChanged);
        const SettingChanges changes = SettingChanges::between(documentOf(before), documentOf(after));
        QCOMPARE(changes.contains(Preferences::Layout), layoutChanged);
        QVERIFY(!changes.contains(Preferences::DateFormat));
    }

    void allChangesHoldEveryKey()
    {
        const SettingChanges all = SettingChanges::all();
        QVERIFY(!all.isEmpty());
        for (const Setting &setting :
             std::initializer_list<Setting>{Preferences::Layout, Preferences::HotKey, Preferences::ClippedTextSize})
            QVERIFY(all.contains(setting));
    }

    // Owners hear of changes only when there are some.
    void announceSkipsNoChange()
    {
        SettingsDocument document;
        DataFolders folders;
        ScriptedDialogs dialogs;
        SettingsStore store(document, folders, dialogs);
        // The spy counts only signals sent after it is connected, so it has to exist before the
        // first announce.
        QSignalSpy changed(&store, &SettingsStore::changed);
        store.announce(SettingChanges());
        QCOMPARE(changed.count(), 0);
        SettingChanges layout;
        layout.add(Preferences::Layout);
        store.announce(layout);
        QCOMPARE(changed.count(), 1);
    }

    // Written into the settings folder, or a folder given; a write that fails is told, once.
    void save()
    {
        TempFolder tmp;
        SettingsDocument document = documentOf({"[General Settings]", "Layout=1"});
        DataFolders folders;
        folders.settings = tmp.folder(QStringLiteral("settings"));
        ScriptedDialogs dialogs;
        SettingsStore store(document, folders, dialogs);
        QVERIFY(store.save());
        QVERIFY(store.save(tmp.folder(QStringLiteral("other"))));
        // The file name is appended without a separator, so both folders must end in a slash.
        for (const QString &folder : {folders.settings, tmp.path(QStringLiteral("other/"))}) {
            QStringList lines;
            LoadScrambledText(lines, folder + QStringLiteral("kvScrapbookSettings.stm"));
            QVERIFY2(lines.contains(QStringLiteral("Layout=1")), qPrintable(folder));
        }
        // Checked before the failing save, so the one dialog counted below must come from that
        // failure.
        QVERIFY(dialogs.shown.isEmpty());

        QVERIFY(!store.save(tmp.path(QStringLiteral("missing/folder/"))));
        QCOMPARE(dialogs.shown.size(), 1);
        // Only the beginning is compared; the rest of the wording may change without breaking the
        // test.
        QVERIFY(dialogs.shown.first().startsWith(QStringLiteral("Failed.")));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc output is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
