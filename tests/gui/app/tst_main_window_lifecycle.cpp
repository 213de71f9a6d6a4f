/*
 * Starts and closes the main window over real files in a temporary program folder and checks what
 * each leaves on disk, on screen and in memory. The cases cover the first start, leftovers and
 * damage from earlier runs, a working folder elsewhere, purging by age, the questions asked on
 * closing and the window's position. A test usually lays down files first, calls FormCreate, which
 * does the start-up work, and then compares folder listings, the history and the messages recorded
 * by the scripted dialogs.
 */
#include "app/TfrmMain.h"
#include "core/AppContext.h"
#include "core/ScrambledFile.h"
#include "core/SideFiles.h"
#include "core/items/FileNames.h"
#include "files/FolderArchive.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableStream.h"
#include "support/ImmutableFile.h"
#include "support/TempFolder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program folder of its own: the main window takes its data folder from the executable's path.
struct Program
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    AppContext context{dialogs};
    std::unique_ptr<TfrmMain> window;

    // Only builds the window. FormCreate is left to the test, so that files and settings can be
    // put in place before start-up reads them.
    explicit Program(const QString &executableName = QStringLiteral("StowIt")) { start(executableName); }
    void start(const QString &executableName = QStringLiteral("StowIt"))
    {
        window = std::make_unique<TfrmMain>(context, tmp.path(executableName));
    }
    // Without a name the result is the data folder with its trailing slash, ready for a name to be
    // appended.
    QString data(const QString &name = {}) const { return tmp.path(QStringLiteral("data/") + name); }
    // Hidden files are listed too and the order is by name, so a comparison with a fixed list also
    // catches unexpected leftovers.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // The user closes the window (the questions answered so), or the desktop session ends.
    void closeAnswering(const QList<Dialogs::Answer> &answers, bool endOfSession)
    {
        // The answers have to be in place first, as the questions come up inside the closing call.
        dialogs.answers = answers;
        if (endOfSession)
            window->EndSession();
        else
            window->close();
    }
    // The folder must end with a slash, because the file name is appended directly.
    void saveSettings(const QString &folder, const QStringList &lines) const
    {
        QDir().mkpath(folder);
        SaveScrambledText(lines, folder + QStringLiteral("kvScrapbookSettings.stm"));
    }
};

const QString kSettingsFolder = QStringLiteral("kvScrapbookSettings/");

// Gives the permission bits of a path, or -1 when it cannot be read; -1 equals no mode, so a
// missing folder fails the comparison.
int modeOf(const QString &path)
{
    struct stat info
    {
    };
    // The mask keeps the twelve permission bits and drops the file type, so a private folder gives
    // 0700 and not 040700.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestMainWindowLifecycle : public QObject
{
    Q_OBJECT
private slots:
    void firstStartCreatesTheDataFolders()
    {
        Program p;
        QVERIFY(p.window->FormCreate());
        QCOMPARE(p.entries(p.data()), QStringList{QStringLiteral("kvScrapbookSettings")});
        // Neither a settings file nor an item table is among them: besides the folders, a first
        // start writes only the icons.
        QCOMPARE(p.entries(p.data(kSettingsFolder)), (QStringList{"Icons.stm", "Temp", "Versions", "unziptoclip"}));
        QVERIFY(p.context.settings.isEmpty());
        QCOMPARE(p.context.history.items().rowCount(), 0);
        QCOMPARE(p.context.icons.count(), 7);
        QVERIFY(p.window->findChild<QCheckBox *>(QStringLiteral("cbActive"))->isChecked());
        QCOMPARE(p.window->windowTitle(), QStringLiteral("Stow.It 2.3.2"));
    }

    void unwritableDataFolderEndsTheProgram()
    {
        Program p;
        // A plain file with the folder's name makes creating it fail for any user, which missing
        // write permission would not do for root.
        p.tmp.write(QStringLiteral("data"), "a file where the data folder belongs");
        QVERIFY(!p.window->FormCreate());
        QCOMPARE(p.dialogs.shown, QStringList{"Error creating data folders, please run Stow.it \"as administrator\""});
        QCOMPARE(p.entries(p.tmp.path()), QStringList{"data"});
    }

    void updaterCopyTouchesNothing()
    {
        // The window goes by the executable's name: called acu, it leaves the folder as it is,
        // creates no data folder and starts Timer2.
        Program p(QStringLiteral("acu"));
        p.tmp.write(QStringLiteral("NewVersion"), "new");
        QVERIFY(p.window->FormCreate());
        QVERIFY(p.window->findChild<QTimer *>(QStringLiteral("Timer2"))->isActive());
        QCOMPARE(p.entries(p.tmp.path()), QStringList{"NewVersion"});
        QVERIFY(p.context.settings.isEmpty());
        // An override cursor belongs to the whole application and would carry over into the tests
        // that follow; without one the call does nothing.
        QApplication::restoreOverrideCursor();
    }

    void startRemovesLeftovers()
    {
        Program p;
        // Leftovers in three places: beside the executable, in the settings folder, and in Temp,
        // where a folder has to go as well as a file.
        p.tmp.write(QStringLiteral("acu"), "old updater");
        p.tmp.write(QStringLiteral("NewVersion"), "downloaded");
        p.tmp.write(QStringLiteral("data/kvScrapbookSettings/hItem.html"), "page");
        p.tmp.write(QStringLiteral("data/kvScrapbookSettings/Temp/scratch.png"), "x");
        p.tmp.folder(QStringLiteral("data/kvScrapbookSettings/Temp/sub"));
        QVERIFY(p.window->FormCreate());
        QCOMPARE(p.entries(p.tmp.path()), QStringList{"data"});
        QVERIFY(!QFileInfo::exists(p.data(kSettingsFolder + QStringLiteral("hItem.html"))));
        QCOMPARE(p.entries(p.data(kSettingsFolder + QStringLiteral("Temp"))), QStringList{});
    }

    // A conversion of the side files cut short (the program killed) is finished at the next
    // start, toward the form ZipFolder asks for; what archive writes left behind goes.
    void aConversionCutShortFinishesAtStart_data()
    {
        QTest::addColumn<bool>("zipFolder");
        QTest::newRow("to plain files") << false;
        QTest::newRow("to zipped files") << true;
    }
    void aConversionCutShortFinishesAtStart()
    {
        QFETCH(bool, zipFolder);
        Program p;
        const QString settings = p.data(kSettingsFolder);
        p.saveSettings(settings, {"[General Settings]", zipFolder ? "ZipFolder=1" : "ZipFolder=0"});
        ItemTable items;
        // Type 7 stands with the two files and type 2 with the folder; the captions are the names
        // of their side files in the data folder.
        for (const auto &[type, caption] :
             {std::pair{7, "notes.txt"}, std::pair{7, "done.txt"}, std::pair{2, "photos"}}) {
            ItemRecord item;
            item.contentType = type;
            item.theContent = item.caption = QString::fromLatin1(caption);
            items.append(item);
        }
        SaveItemTable(items, settings);
        // notes.txt and photos are still in the old form, done.txt already in the new one.
        p.tmp.folder(QStringLiteral("made"));
        p.tmp.write(QStringLiteral("made/notes.txt"), "notes");
        p.tmp.write(QStringLiteral("made/done.txt"), "done");
        p.tmp.folder(QStringLiteral("made/photos"));
        p.tmp.write(QStringLiteral("made/photos/a.jpg"), "a");
        // Brings something from made into the data folder in one of the two forms: moved as it is,
        // or packed, a folder as name plus suffix and a file by ZipSideFile. Packing may leave the
        // original in made, which no check looks at.
        const auto place = [&p](const QString &name, bool zipped) {
            const QString made = p.tmp.path(QStringLiteral("made/") + name);
            if (!zipped)
                QDir().rename(made, p.data(name));
            else if (QFileInfo(made).isDir())
                ZipFolderTree(made, p.data(name + FileNames::ZippedFolderSuffix), ArchiveTarget::New);
            else
                ZipSideFile(made, p.data(), ArchiveTarget::New);
        };
        // With zipFolder true, notes.txt and photos go in plain and done.txt zipped, so two
        // conversions are left to do and one must be passed over; with false it is the reverse.
        place(QStringLiteral("notes.txt"), !zipFolder);
        place(QStringLiteral("photos"), !zipFolder);
        place(QStringLiteral("done.txt"), zipFolder);
        // The marker of a conversion under way; it is empty here, so its being there is what
        // counts.
        p.tmp.write(QStringLiteral("data/kvScrapbookSettings/") + FileNames::UnfinishedConversionFile, "");
        // Looks like the archive of notes.txt with a further ending, yet must be removed and not
        // taken for a finished archive.
        p.tmp.write(QStringLiteral("data/notes.txt-File.zip.k3x9qa"), "a zip write cut short");

        QVERIFY(p.window->FormCreate());
        const QStringList expected = zipFolder ? QStringList{"done.txt-File.zip", "kvScrapbookSettings",
                                                             "notes.txt-File.zip", "photos-Folder.zip"}
                                               : QStringList{"done.txt", "kvScrapbookSettings", "notes.txt", "photos"};
        QCOMPARE(p.entries(p.data()), expected);
        QVERIFY(!QFileInfo::exists(settings + FileNames::UnfinishedConversionFile));
        QCOMPARE(p.dialogs.shown, QStringList());
        // Unpacking can be checked by content as well: the folder has its file back and notes.txt
        // its five bytes.
        if (!zipFolder) {
            QCOMPARE(p.entries(p.data(QStringLiteral("photos"))), QStringList{"a.jpg"});
            QFile notes(p.data(QStringLiteral("notes.txt")));
            QVERIFY(notes.open(QIODevice::ReadOnly));
            QCOMPARE(notes.readAll(), QByteArray("notes"));
        }
    }

    void workingFolderNamedByTheBootstrapFile_data()
    {
        QTest::addColumn<bool>("hasSettingsFolder");
        QTest::newRow("prepared folder: switched to") << true;
        QTest::newRow("folder without settings folder: stays local") << false;
    }
    void workingFolderNamedByTheBootstrapFile()
    {
        QFETCH(bool, hasSettingsFolder);
        Program p;
        const QString other = p.tmp.folder(QStringLiteral("other"));
        // Layout differs between the two settings files, 7 here and 1 in the other folder, so the
        // value read later tells which file was taken.
        p.saveSettings(p.data(kSettingsFolder), {"[General Settings]", "CurrentWorkingFolder=" + other, "Layout=7"});
        if (hasSettingsFolder) {
            p.saveSettings(other + kSettingsFolder, {"[General Settings]", "Layout=1"});
            ItemTable items;
            ItemRecord r;
            r.theContent = r.caption = QStringLiteral("from the other folder");
            items.append(r);
            SaveItemTable(items, other + kSettingsFolder);
        }
        QVERIFY(p.window->FormCreate());
        QCOMPARE(p.context.folders.working, hasSettingsFolder ? other : p.data());
        QCOMPARE(p.context.settings.generalInt(QStringLiteral("Layout"), 0), hasSettingsFolder ? 1 : 7);
        QCOMPARE(p.context.history.items().rowCount(), hasSettingsFolder ? 1 : 0);
        for (const QString &folder :
             {p.context.folders.temp, p.context.folders.versions, p.context.folders.unzipToClipFolder()}) {
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
            // Only the owner may enter these folders, wherever the working folder turned out to
            // be.
            QCOMPARE(modeOf(folder), 0700);
        }
    }

    void damagedItemTableIsKeptAsideAtStart()
    {
        Program p;
        QDir().mkpath(p.data(kSettingsFolder));
        SaveScrambledBytes(p.data(kSettingsFolder + QStringLiteral("ClipboardContainer.stm")), "garbage");
        QVERIFY(p.window->FormCreate());
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.shown.first().contains(QStringLiteral("could not be read")));
        QCOMPARE(p.context.history.items().rowCount(), 0);
        // The pattern matches the plain name and a name with something added: one match means the
        // damaged file is still there and no new table was written beside it.
        QCOMPARE(QDir(p.data(kSettingsFolder)).entryList({"ClipboardContainer.stm*"}).size(), 1);
    }

    void oldItemsArePurgedAtStart()
    {
        Program p;
        p.saveSettings(p.data(kSettingsFolder), {"[General Settings]", "OlderThanDays=2"});
        ItemTable items;
        // With a limit of 2 days, the item used 5 days ago goes and the one used today stays.
        for (int age : {0, 5}) {
            ItemRecord r;
            r.theContent = r.caption = QStringLiteral("%1 days old").arg(age);
            r.lastUsed = QDateTime::currentDateTime().addDays(-age);
            items.append(r);
        }
        SaveItemTable(items, p.data(kSettingsFolder));
        QVERIFY(p.window->FormCreate());
        QCOMPARE(p.context.history.items().rowCount(), 1);
        QCOMPARE(p.context.history.items().row(0).caption, QStringLiteral("0 days old"));
        // The card view is the start view; its first card is focused.
        QVERIFY(p.window->findChild<QAbstractItemView *>(QStringLiteral("cxGrid1DBCardView1"))
                    ->selectionModel()
                    ->isRowSelected(0, {}));
    }

    void fileStuckInTempDoesNotStopThePurge()
    {
        Program p;
        p.saveSettings(p.data(kSettingsFolder), {"[General Settings]", "OlderThanDays=2"});
        ItemTable items;
        ItemRecord r;
        r.theContent = r.caption = QStringLiteral("old");
        r.lastUsed = QDateTime::currentDateTime().addDays(-5);
        items.append(r);
        SaveItemTable(items, p.data(kSettingsFolder));
        p.tmp.folder(QStringLiteral("data/kvScrapbookSettings/Temp"));
        const QString stuck = p.tmp.write(QStringLiteral("data/kvScrapbookSettings/Temp/stuck.png"), "x");
        // Declared after p, this is destroyed before the temporary folder is.
        const ImmutableFile immutable(stuck);
        if (!immutable.isSet())
            QSKIP("this file system or process cannot make a file undeletable");
        QVERIFY(p.window->FormCreate());
        // Told at start, and again whenever the preview clears Temp.
        QVERIFY(!p.dialogs.shown.isEmpty());
        // The number of messages is not fixed, so each one is checked for the file's name.
        for (const QString &message : p.dialogs.shown)
            QVERIFY2(message.contains(QStringLiteral("stuck.png")), qPrintable(message));
        QCOMPARE(p.context.history.items().rowCount(), 0);
    }

    void closingAsksOnlyWhenConfirmExitIsSet_data()
    {
        QTest::addColumn<QString>("confirmExit");
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<bool>("endOfSession");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        using A = Dialogs::Answer;
        QTest::newRow("no confirmation") << "0" << QList<A>{} << false << true << 0;
        QTest::newRow("confirmed") << "1" << QList<A>{A::Yes} << false << true << 1;
        QTest::newRow("refused") << "1" << QList<A>{A::No} << false << false << 1;
        // The answer No is there as a trap: if the question were asked, the window would stay open
        // and the row fail.
        QTest::newRow("end of session never asks") << "1" << QList<A>{A::No} << true << true << 0;
    }
    void closingAsksOnlyWhenConfirmExitIsSet()
    {
        QFETCH(QString, confirmExit);
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(bool, endOfSession);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        Program p;
        p.saveSettings(p.data(kSettingsFolder), {"[General Settings]", "ConfirmExit=" + confirmExit});
        QVERIFY(p.window->FormCreate());
        p.window->show();
        p.closeAnswering(answers, endOfSession);
        QCOMPARE(p.window->isVisible(), !closes);
        QCOMPARE(p.dialogs.shown.size(), questions);
        if (questions > 0)
            QCOMPARE(p.dialogs.shown.first(), QStringLiteral("Are you sure you want to exit?"));

        // Read back from disk: the window's position is written only by a close that goes through,
        // so the refused row must find no Width.
        SettingsDocument saved;
        LoadSettingsFile(saved, p.data(kSettingsFolder + QStringLiteral("kvScrapbookSettings.stm")));
        QCOMPARE(saved.hasKey(QStringLiteral("Application Position"), QStringLiteral("Width")), closes);
    }

    void closingWithUnsavedItemsAsks_data()
    {
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<bool>("endOfSession");
        QTest::addColumn<bool>("closes");
        using A = Dialogs::Answer;
        QTest::newRow("stays open") << QList<A>{A::No} << false << false;
        QTest::newRow("closes anyway") << QList<A>{A::Yes} << false << true;
        QTest::newRow("end of session never asks") << QList<A>{A::No} << true << true;
    }
    void closingWithUnsavedItemsAsks()
    {
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(bool, endOfSession);
        QFETCH(bool, closes);
        Program p;
        // Start-up comes before the folder below is made, so it meets no obstacle and the saves
        // fail only from then on.
        QVERIFY(p.window->FormCreate());
        p.window->show();
        // A folder where the item table file belongs: every save of the table fails.
        QVERIFY(QDir().mkpath(p.data(kSettingsFolder + QStringLiteral("ClipboardContainer.stm"))));
        ItemRecord item;
        item.theContent = item.caption = QStringLiteral("only in memory");
        p.context.history.keep(item);
        // Makes sure the save really failed; otherwise there would be nothing to ask about.
        QVERIFY(p.context.history.hasUnsavedItems());
        p.closeAnswering(answers, endOfSession);
        QCOMPARE(p.window->isVisible(), !closes);
        const QString question =
            QStringLiteral("The latest items could not be saved and are lost when Stow.it closes. Close anyway?");
        QCOMPARE(p.dialogs.shown.contains(question), !endOfSession);
        QCOMPARE(p.context.history.items().rowCount(), 1);
    }

    void firstShowPlacesTheWindow()
    {
        Program p;
        p.saveSettings(p.data(kSettingsFolder),
                       {"[Application Position]", "Left=-30", "Top=12", "Width=640", "Height=480"});
        QVERIFY(p.window->FormCreate());
        p.window->show();
        QCOMPARE(p.window->size(), QSize(640, 480));
        // Left=-30 would put the window partly off the screen, so it is moved to 0; Top=12 fits
        // and stays.
        QCOMPARE(p.window->pos(), QPoint(0, 12));
        // Only the first show places the window: shown again, it stays where it was put.
        p.window->move(40, 50);
        // Were it placed again, the stored position would bring it back to 0, 12.
        p.window->hide();
        p.window->show();
        QCOMPARE(p.window->pos(), QPoint(40, 50));
        QCOMPARE(p.window->size(), QSize(640, 480));
    }
};

QTEST_MAIN(TestMainWindowLifecycle)
#include "tst_main_window_lifecycle.moc"
