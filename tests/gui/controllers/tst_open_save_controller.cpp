/*
 * Drives the Save Item As and Open/Edit links of a real OpenSaveController and checks what reaches
 * the disk, the dialogs, the status line and the desktop. A case gives its records, side files and
 * settings to a new Fixture, calls start() to store the records and focus the top row, and then
 * triggers a link. Where a dialog takes part, its paths and answers are scripted before the
 * trigger, because the checks follow without waiting. The data functions hold the expected values
 * for the test of the same name.
 */
#include "app/items/OpenSaveController.h"
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "core/ItemKinds.h"
#include "core/SideFiles.h"
#include "core/items/FileNames.h"
#include "files/FolderArchive.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeShell.h"
#include "support/ImmutableFile.h"
#include "support/ItemWidgets.h"
#include "views/preview/WebEngineSetup.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QTextBrowser>

#include <optional>

namespace {

// Encodes as UTF-16 little endian after the byte order mark FF FE, low byte first: U+4E2D becomes
// 2D 4E. A character outside the basic plane is two QChars and so gives four bytes.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A file that cannot be opened reads as "<missing>", so a comparison can tell it from an empty
// one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Relative paths of the files and folders at any depth, which lets one comparison show both what
// is there and what is not.
QStringList tree(const QString &folder)
{
    QStringList names;
    // Hidden entries are listed too, so a leftover dot file would make a comparison fail.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order; sorting makes the list comparable with a fixed one.
    names.sort();
    return names;
}

// The controller over the item widgets, with records and settings given before it starts, side
// files in the working folder, and a recorded shell.
struct Fixture : ItemWidgets
{
    FakeShell shell;
    FakeClipboard clipboard;
    // Members are built in the order declared: edit takes preview, and openSave takes both, so
    // these three must stay in this sequence. The widgets and the context come from the base,
    // which is complete before them.
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    EditController edit{context.history, clipboard, context.ports.dialogs(), *grid, *bar, *pane, *status, preview};
    OpenSaveController openSave{context.history,
                                context.settings,
                                context.folders,
                                context.ports.dialogs(),
                                shell,
                                *grid,
                                *bar,
                                *status,
                                preview,
                                edit};
    // Held here only until start() passes them to the history; records given later have no effect.
    std::vector<ItemRecord> records;

    static ItemRecord record(qint32 contentType, const QString &caption, const QString &content = {})
    {
        ItemRecord r;
        r.contentType = contentType;
        r.caption = caption;
        r.theContent = content;
        r.lastUsed = QDateTime::currentDateTime();
        return r;
    }
    // Replaces the earlier list, it does not add to it.
    void writeRecords(const std::vector<ItemRecord> &given) { records = given; }
    // Puts the section header in front, so callers pass bare "key=value" lines.
    void writeSettings(const QStringList &lines)
    {
        context.settings.setLines(QStringList{"[General Settings]"} + lines);
    }
    // Callers append names directly, so the path has to end with a separator.
    QString working() const { return context.folders.working; }
    // Returns the full path, ready for ZipSideFile(). The QFile closes as it goes out of scope, so
    // the bytes are written out before the caller uses the path.
    QString sideFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(working() + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    // The records kept, the first focused.
    bool start()
    {
        for (const ItemRecord &r : records)
            context.history.keep(r);
        if (!show())
            return false;
        // The links act on the focused item, so a row needs the focus before a test triggers one.
        return grid->focusItemRow(0);
    }
    // Looks the action up by object name and gives null for an unknown one; the tests use the
    // result unchecked, so a renamed link must be renamed here too.
    QAction *link(const QString &name) const { return bar->findChild<QAction *>(name); }
    QLabel *statusLabel() const { return status; }
    // Reads the history itself, not the grid, in row order.
    QStringList captionsInMemory() const
    {
        QStringList captions;
        for (int row = 0; row < context.history.items().rowCount(); ++row)
            captions << context.history.items().row(row).caption;
        return captions;
    }
};

} // namespace

// Save Item As and Open/Edit of the focused item, the controller built alone.
class TestOpenSaveController : public QObject
{
    Q_OBJECT
private slots:
    // What each kind of item proposes and what lands in the file.
    void saveAs_data()
    {
        // zipFolder is text because it is joined to "ZipFolder=". chosen is the name the dialog
        // returns, written the name expected on disk, and proposal the suggested name and the
        // ending, parted by a bar.
        QTest::addColumn<int>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("zipFolder");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("bytes");
        // The content mixes LF, CR LF and a lone CR. Each becomes one CR LF, and the pair that is
        // already right is not doubled.
        QTest::newRow("text: UTF-16 LE, CR LF") << ContentCode::Text << "a"
                                                << "a\nb\r\nc\rd\u00e9\u4e2d"
                                                << "0"
                                                << "out.txt"
                                                << "Clipboard.txt|txt"
                                                << "out.txt" << utf16le("a\r\nb\r\nc\r\nd\u00e9\u4e2d");
        // Rich text is written byte for byte, without a byte order mark or a change of encoding.
        QTest::newRow("rich text as stored") << ContentCode::RichText << "r"
                                             << "{\\rtf1\\ansi {\\b x}\\par}"
                                             << "0"
                                             << "r.rtf"
                                             << "RichText.rtf|rtf"
                                             << "r.rtf" << QByteArray("{\\rtf1\\ansi {\\b x}\\par}");
        QTest::newRow("web link") << ContentCode::Url << "https://www.example.com/page"
                                  << ""
                                  << "0"
                                  << "site"
                                  << "example.com|"
                                  << "site.desktop"
                                  << QByteArray("[Desktop Entry]\nVersion=1.0\nType=Link\nName=site\n"
                                                "URL=https://www.example.com/page\n");
        // The chosen name already ends in ".desktop", so no second ending is added. Only the
        // address between the angle brackets goes into the link, behind "mailto:".
        QTest::newRow("e-mail address") << ContentCode::Url << "Ann Lee <ann@example.com>"
                                        << ""
                                        << "0"
                                        << "ann.desktop"
                                        << "ann@example.com|"
                                        << "ann.desktop"
                                        << QByteArray("[Desktop Entry]\nVersion=1.0\nType=Link\nName=ann\n"
                                                      "URL=mailto:ann@example.com\n");
        // The length is given because of the zero byte inside: 10 + 1 + 5 = 16. Without it the
        // array would end after "the report". The ending expected in the proposal is "docxm", the
        // first five letters of "docxml".
        QTest::newRow("file") << ContentCode::GenericFile << "report.docxml"
                              << ""
                              << "0"
                              << "copy.docxml"
                              << "report.docxml|docxm"
                              << "copy.docxml" << QByteArray("the report\0bytes", 16);
        // Only the source is an archive; the saved copy must hold the bytes of the file inside it.
        QTest::newRow("zipped file, unzipped") << ContentCode::GenericFile << "report.txt"
                                               << ""
                                               << "1"
                                               << "copy.txt"
                                               << "report.txt|txt"
                                               << "copy.txt" << QByteArray("zipped report");
    }
    void saveAs()
    {
        QFETCH(int, contentType);
        QFETCH(QString, caption);
        QFETCH(QString, content);
        QFETCH(QString, zipFolder);
        QFETCH(QString, chosen);
        QFETCH(QString, proposal);
        QFETCH(QString, written);
        QFETCH(QByteArray, bytes);
        Fixture p;
        p.writeRecords({p.record(contentType, caption, content)});
        // For file-like items the caption is also the name of the side file, and the expected
        // bytes are its content, so the save has to be an exact copy.
        if (IsFileLike(contentType)) {
            const QString side = p.sideFile(caption, bytes);
            if (zipFolder == u"1")
                ZipSideFile(side, p.working(), ArchiveTarget::New);
        }
        p.writeSettings({"ActiveLevel=1", "ZipFolder=" + zipFolder});
        QVERIFY(p.start());
        const QString target = p.tmp.path(QStringLiteral("out/"));
        QDir().mkpath(target);
        p.dialogs.paths = {target + chosen};
        p.link(QStringLiteral("dxNavBar1SaveItem"))->trigger();
        // Comparing the whole list also proves that the dialog was asked exactly once.
        QCOMPARE(p.dialogs.proposals, QStringList{proposal});
        QCOMPARE(readAll(target + written), bytes);
        // Nothing may lie beside the saved file, such as a temporary file or a second copy.
        QCOMPARE(tree(target), QStringList{written});
        QCOMPARE(p.statusLabel()->text(), QStringLiteral("The item was saved successfully"));
        QCOMPARE(p.dialogs.shown, QStringList());
    }

    // A file that exists is replaced only on Yes; the question is asked once, about the final
    // name (a link's name with its ending).
    void saveAsOverExistingFile_data()
    {
        QTest::addColumn<int>("contentType");
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("text, yes") << ContentCode::Text << Dialogs::Answer::Yes << true;
        QTest::newRow("text, no") << ContentCode::Text << Dialogs::Answer::No << false;
        QTest::newRow("link, yes") << ContentCode::Url << Dialogs::Answer::Yes << true;
        QTest::newRow("link, no") << ContentCode::Url << Dialogs::Answer::No << false;
    }
    // For a link the dialog returns "out/old" while the file on disk is "out/old.desktop". The
    // question can come up only if the ending is added before the check for an existing file.
    void saveAsOverExistingFile()
    {
        QFETCH(int, contentType);
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, replaced);
        Fixture p;
        p.writeRecords({p.record(contentType, "https://www.example.com/", "new")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.tmp.folder("out");
        const QString existing = p.tmp.write(contentType == ContentCode::Url ? "out/old.desktop" : "out/old", "old");
        p.dialogs.paths = {p.tmp.path(QStringLiteral("out/old"))};
        p.dialogs.answers = {answer};
        p.link(QStringLiteral("dxNavBar1SaveItem"))->trigger();
        QCOMPARE(p.dialogs.shown, QStringList{"File exists, overwrite?"});
        // Only whether the content changed matters here; the exact bytes are the subject of
        // saveAs().
        QCOMPARE(readAll(existing) != "old", replaced);
        QCOMPARE(p.statusLabel()->text().isEmpty(), !replaced);
    }

    // A folder saved over one of the same name replaces it whole, zipped or not; one that a
    // conversion back to plain folders has not reached yet is saved too.
    void saveFolderItem_data()
    {
        // The setting and the state on disk vary separately: in the last row the option is "0" but
        // only the archive exists, so the setting alone cannot tell where the folder is.
        QTest::addColumn<QString>("zipFolder");
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << "0" << false;
        QTest::newRow("zipped") << "1" << true;
        QTest::newRow("still zipped, option already off") << "0" << true;
    }
    void saveFolderItem()
    {
        QFETCH(QString, zipFolder);
        QFETCH(bool, zipped);
        Fixture p;
        p.writeRecords({p.record(ContentCode::Folder, "photos")});
        // "data" is the working folder, so this is the same place as working() + "photos".
        p.tmp.folder("data/photos/sub");
        p.tmp.write("data/photos/a.txt", "a");
        p.tmp.write("data/photos/sub/b.txt", "b");
        // The plain folder is removed after zipping, which leaves the archive as the only source.
        if (zipped) {
            ZipFolderTree(p.working() + "photos", p.working() + "photos" + FileNames::ZippedFolderSuffix,
                          ArchiveTarget::New);
            QDir(p.working() + "photos").removeRecursively();
        }
        p.writeSettings({"ActiveLevel=1", "ZipFolder=" + zipFolder});
        QVERIFY(p.start());
        // The stale file shows whether the old folder is replaced or merged: it must be absent
        // from the tree below.
        p.tmp.folder("out/photos");
        p.tmp.write("out/photos/stale.txt", "stale");
        // The dialog returns the parent folder; "photos" is appended to it by the save.
        p.dialogs.paths = {p.tmp.path(QStringLiteral("out"))};
        p.dialogs.answers = {Dialogs::Answer::Yes};
        p.link(QStringLiteral("dxNavBar1SaveItem"))->trigger();
        QCOMPARE(p.dialogs.shown, QStringList{"Folder exists, overwrite?"});
        QCOMPARE(tree(p.tmp.path(QStringLiteral("out"))),
                 (QStringList{"photos", "photos/a.txt", "photos/sub", "photos/sub/b.txt"}));
        QCOMPARE(readAll(p.tmp.path(QStringLiteral("out/photos/sub/b.txt"))), QByteArray("b"));
        // Saving copies: the item's own data stays in the form it had, archive or plain folder.
        QVERIFY(QFileInfo::exists(p.working() + (zipped ? "photos-Folder.zip" : "photos/sub/b.txt")));
    }

    // Bad input: the user hears what went wrong, nothing is left half written and the item stays.
    void saveAsFails_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("side file gone") << "missing"
                                        << "The file of this item is missing: gone.txt";
        QTest::newRow("target folder locked") << "locked"
                                              << "copy.txt: Operation not permitted";
        QTest::newRow("a folder has the name") << "folder"
                                               << "a folder has that name";
    }
    void saveAsFails()
    {
        QFETCH(QString, problem);
        QFETCH(QString, message);
        Fixture p;
        p.writeRecords({p.record(ContentCode::GenericFile, "gone.txt")});
        // The "missing" row is the one without a side file; the other two fail at the target
        // instead.
        if (problem != u"missing")
            p.sideFile("gone.txt", "kept bytes");
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        const QString target = p.tmp.folder(QStringLiteral("out"));
        if (problem == u"folder")
            QDir().mkpath(target + "copy.txt");
        p.dialogs.paths = {target + "copy.txt"};
        p.dialogs.answers = {Dialogs::Answer::Yes};
        // Optional, so that only the "locked" row makes a lock and reset() can end it early. A
        // check that fails before then returns from the test, and the lock goes with the scope.
        std::optional<ImmutableFile> locked;
        if (problem == u"locked") {
            locked.emplace(target);
            if (!locked->isSet())
                QSKIP("this file system or process cannot lock a folder");
        }
        p.link(QStringLiteral("dxNavBar1SaveItem"))->trigger();
        // The last message is the one compared, since a question may come before it.
        QVERIFY2(!p.dialogs.shown.isEmpty() && p.dialogs.shown.last().contains(message),
                 qPrintable(p.dialogs.shown.join('|')));
        QVERIFY(p.statusLabel()->text().isEmpty());
        QCOMPARE(p.captionsInMemory(), QStringList{"gone.txt"});
        locked.reset();
        // With "folder" the folder made above must still be there, and empty; otherwise the target
        // holds nothing, not even part of a file.
        QCOMPARE(tree(target), problem == u"folder" ? QStringList{"copy.txt"} : QStringList{});
    }

    // No path is scripted, which stands for a cancelled dialog. The single proposal shows that the
    // dialog was reached.
    void saveAsCancelledWritesNothing()
    {
        Fixture p;
        p.writeRecords({p.record(ContentCode::Text, "text", "text")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1SaveItem"))->trigger();
        QCOMPARE(p.dialogs.proposals.size(), 1);
        QVERIFY(p.statusLabel()->text().isEmpty());
    }

    // What the desktop is asked to open: an address, never a command line.
    void openOutside_data()
    {
        QTest::addColumn<int>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("zipFolder");
        QTest::addColumn<QString>("opened"); // "W/" and "T/" stand for the working and Temp folders
        // Spaces are percent-encoded and the semicolon stays, so the tail remains part of one
        // address.
        QTest::newRow("web address") << ContentCode::Url << "https://www.example.com/a b?x=1;rm -rf"
                                     << "0"
                                     << "https://www.example.com/a%20b?x=1;rm%20-rf";
        QTest::newRow("www address") << ContentCode::Url << "www.example.com"
                                     << "0"
                                     << "http://www.example.com";
        QTest::newRow("e-mail") << ContentCode::Url << "Ann <ann@example.com>"
                                << "0"
                                << "mailto:ann@example.com";
        // The "$(x)" must arrive unchanged as part of the file name.
        QTest::newRow("file") << ContentCode::GenericFile << "notes $(x).txt"
                              << "0"
                              << "W/notes $(x).txt";
        // A zipped file is unpacked into the Temp folder, and the copy there is what opens.
        QTest::newRow("zipped file") << ContentCode::GenericFile << "notes.txt"
                                     << "1"
                                     << "T/notes.txt";
    }
    void openOutside()
    {
        QFETCH(int, contentType);
        QFETCH(QString, caption);
        QFETCH(QString, zipFolder);
        QFETCH(QString, opened);
        Fixture p;
        p.writeRecords({p.record(contentType, caption)});
        if (IsFileLike(contentType)) {
            const QString side = p.sideFile(caption, "notes");
            if (zipFolder == u"1")
                ZipSideFile(side, p.working(), ArchiveTarget::New);
        }
        p.writeSettings({"ActiveLevel=1", "ZipFolder=" + zipFolder});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        // Checked before first(), which needs a list that is not empty.
        QCOMPARE(p.shell.opened.size(), 1);
        const QUrl url = p.shell.opened.first();
        if (opened.startsWith(u"W/") || opened.startsWith(u"T/")) {
            // mid(2) drops the marker: "T/notes.txt" becomes the Temp folder followed by
            // "notes.txt".
            const QString folder = opened.startsWith(u"W/") ? p.working() : p.context.folders.temp;
            QCOMPARE(url.toLocalFile(), folder + opened.mid(2));
            QCOMPARE(readAll(url.toLocalFile()), QByteArray("notes"));
        } else {
            // The encoded form is compared because the default one would show "%20" as a space.
            QCOMPARE(url.toString(QUrl::FullyEncoded), opened);
        }
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    // A text or rich text opens for editing in the preview, whole; nothing goes to the desktop.
    void textIsEditedInThePreview()
    {
        Fixture p;
        p.writeRecords({p.record(ContentCode::Text, "first line", "first line\r\nsecond line\r\n")});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        QCOMPARE(p.edit.editMode(), EditController::EditMode::EditingContent);
        // The text box reports line ends as LF, so the stored CR LF pairs come back as "\n". The
        // second line proves that the content is loaded, not the caption.
        QCOMPARE(p.pane->textBox()->toPlainText(), QStringLiteral("first line\nsecond line\n"));
        QVERIFY(p.shell.opened.isEmpty());
    }
};

// Web links preview in the embedded browser, which needs its set-up before the application.
int main(int argc, char *argv[])
{
    // QTEST_MAIN would create the application itself and leave no room for a call ahead of it,
    // hence the written-out main.
    PrepareWebEngine();
    QApplication app(argc, argv);
    TestOpenSaveController test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_open_save_controller.moc"
