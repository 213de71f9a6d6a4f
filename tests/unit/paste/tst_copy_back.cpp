/*
 * Tests the way from a stored item back to the clipboard, against fake clipboard, desktop and
 * dialogs in a temporary folder. CopyItemBack takes the item and the preview pane and puts text,
 * HTML, rich text or a picture on the clipboard; CopyItemAsFileDrop offers the side file or folder
 * instead, and ChoosePictureCopy decides between the two for pictures. Each test builds its own
 * Program, sets up files and settings, makes the call, and then reads what the fakes recorded. A
 * copy that fails must leave the clipboard unwritten, which the write counter shows.
 */
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "files/StorageError.h"
#include "formats/html/HtmlFormat.h"
#include "formats/rtf/RtfBytes.h"
#include "paste/ClipboardHtml.h"
#include "paste/CopyBack.h"
#include "paste/FileDrop.h"
#include "paste/ForegroundExe.h"
#include "paste/PictureCopy.h"
#include "paste/PreviewContent.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QTest>

namespace {

// A working folder with its settings, Temp and unziptoclip folders, and fake ports.
struct Program
{
    TempFolder tmp;
    // Declared before context, which is constructed with it: members are initialised in the order
    // of declaration. The fakes also outlive context, since destruction runs the other way.
    ScriptedDialogs dialogs;
    FakeClipboard clipboard;
    FakeDesktop desktop;
    AppContext context{dialogs};

    Program()
    {
        // The working folder is "data" below the temporary folder, and its path ends with a slash.
        // That is why tests write to "data/..." but append file names directly to folders.working.
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        for (const QString &folder : {context.folders.temp, context.folders.unzipToClipFolder()})
            QDir().mkpath(folder);
        context.ports.setClipboard(clipboard);
        context.ports.setDesktop(desktop);
    }
    void setting(const QString &key, const QString &value)
    {
        context.settings.writeString(QString::fromLatin1(SettingsDocument::kGeneral), key, value);
    }
    static ItemRecord item(qint32 contentType, const QString &caption)
    {
        ItemRecord record;
        record.contentType = contentType;
        record.caption = caption;
        return record;
    }
};

// A preview pane that records what copy back made it show.
struct RecordingPreview : PreviewContent
{
    QString base;
    // Returned for whatever page number is asked, so a test can set it once before the copy.
    Page shownPage;
    // Kept apart from textShown because the box can be shown without new text; then this turns
    // true and textShown stays empty.
    bool textBoxShown = false;
    QString textShown;
    QString pictureShown;

    void showTextBox() override { textBoxShown = true; }
    void showTextBox(const QString &text) override
    {
        textBoxShown = true;
        textShown = text;
    }
    Page page(int) override { return shownPage; }
    QString baseFolder() const override { return base; }
    // Loads the file for real. Bytes that are no picture give a null QImage, which is how a test
    // provokes the failure.
    QImage showPicture(const QString &path) override
    {
        pictureShown = path;
        return QImage(path);
    }
};

} // namespace

class TestCopyBack : public QObject
{
    Q_OBJECT
private slots:
    void htmlGoesWithItsText()
    {
        Program p;
        SetClipboardHtml(p.context.ports.clipboard(), QStringLiteral("caf\u00e9"), QStringLiteral("<b>caf\u00e9</b>"));
        QCOMPARE(p.clipboard.content, ClipboardPort::Formats(ClipboardPort::Html | ClipboardPort::Text));
        QCOMPARE(p.clipboard.plainText, QStringLiteral("caf\u00e9"));
        QCOMPARE(p.clipboard.htmlData, BuildHtmlClipboardData(QStringLiteral("<b>caf\u00e9</b>")));

        // With no HTML only the text format may remain. Since the same clipboard was filled above,
        // this also shows that the second call replaces the earlier content instead of adding to
        // it.
        SetClipboardHtml(p.context.ports.clipboard(), QStringLiteral("only text"), QString());
        QCOMPARE(p.clipboard.content, ClipboardPort::Formats(ClipboardPort::Text));
        QCOMPARE(p.clipboard.plainText, QStringLiteral("only text"));
    }

    // What the preview shows goes on the clipboard, in the form the item's kind wants.
    void itemBackAsShown_data()
    {
        QTest::addColumn<qint32>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("formats");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("textShown"); // the text box shows it instead of its own text

        // The stored CRLF line ends come out as \n and the last one is dropped:
        // "first\r\nsecond\r\n" becomes "first\nsecond".
        QTest::newRow("stored text, the box as it is") << ContentCode::Text << "first"
                                                       << "first\r\nsecond\r\n"
                                                       << int(ClipboardPort::Text) << "first\nsecond"
                                                       << "";
        // Caption and stored content differ on purpose, so the result shows that the caption is
        // what gets copied.
        QTest::newRow("address: the caption, also in the box") << ContentCode::Url << "https://example.org/a"
                                                               << "https://example.org/a and more\r\n"
                                                               << int(ClipboardPort::Text) << "https://example.org/a"
                                                               << "https://example.org/a";
        // The stored HTML is not the source here; the text comes from the page the preview
        // reports, so "page text" is expected.
        QTest::newRow("HTML: the page shown")
            << ContentCode::Html << "caption"
            << "<html>stored</html>" << int(ClipboardPort::Html | ClipboardPort::Text) << "page text"
            << "";
    }
    void itemBackAsShown()
    {
        QFETCH(qint32, contentType);
        QFETCH(QString, caption);
        QFETCH(QString, content);
        QFETCH(int, formats);
        QFETCH(QString, text);
        QFETCH(QString, textShown);
        Program p;
        RecordingPreview preview;
        preview.shownPage = {QStringLiteral("page text"), QStringLiteral("<b>page</b>")};
        ItemRecord item = Program::item(contentType, caption);
        item.theContent = content;
        QVERIFY(CopyItemBack(p.context, item, preview, false));
        QCOMPARE(int(p.clipboard.content), formats);
        QCOMPARE(p.clipboard.plainText, text);
        // A row's "" also matches the null string of a box that was never given text, because
        // QString compares null and empty as equal.
        QCOMPARE(preview.textShown, textShown);
        // For HTML the page is left on show, so switching to the text box would be wrong.
        QCOMPARE(preview.textBoxShown, contentType != ContentCode::Html);
    }

    // Rich text goes back as the bytes that were copied, whatever the text box could show of them.
    void richTextBackAsKept_data()
    {
        QTest::addColumn<QByteArray>("copied");
        QTest::addColumn<QString>("text"); // null: raw UTF-8, which RTF readers take as code page bytes
        // \~ reads as a no-break space and the picture has no text at all, so bytes rebuilt from
        // the visible text would differ from those copied.
        QTest::newRow("picture and a character the box shows otherwise")
            << QByteArray("{\\rtf1\\ansi Look{\\pict\\pngblip\\picwgoal300 89504e470d0a1a0a}\\~here\\par}")
            << QStringLiteral("Look\u00a0here");
        QTest::newRow("code page bytes") << QByteArray("{\\rtf1\\ansi caf\xe9\\par}") << QStringLiteral("caf\u00e9");
        QTest::newRow("UTF-8 beyond Latin-1") << QByteArray("{\\rtf1 \xe6\x97\xa5\xe6\x9c\xac\\par}") << QString();
        // The four bytes decode to U+00C3 U+00A9, and those two written as Latin-1 are c3 a9,
        // which is valid UTF-8 again. Decoding once too often would shrink them to a single
        // character.
        QTest::newRow("UTF-8 below U+0100 whose bytes are UTF-8 again")
            << QByteArray("{\\rtf1 \xc3\x83\xc2\xa9\\par}") << QString();
    }
    void richTextBackAsKept()
    {
        QFETCH(QByteArray, copied);
        QFETCH(QString, text);
        Program p;
        RecordingPreview preview;
        ItemRecord item = Program::item(ContentCode::RichText, QStringLiteral("caption"));
        // The item holds its content as a string, so the bytes pass through a conversion here and
        // back again in CopyItemBack. The comparison of rtfData below demands that the round trip
        // changes no byte.
        item.theContent = RtfFromBytes(copied);
        QVERIFY(CopyItemBack(p.context, item, preview, false));
        QCOMPARE(int(p.clipboard.content), int(ClipboardPort::RichText | ClipboardPort::Text));
        QCOMPARE(p.clipboard.rtfData, copied);
        // Tests for null, not empty: a null column means that the row makes no claim about the
        // plain text.
        if (!text.isNull())
            QCOMPARE(p.clipboard.plainText, text);
    }

    void unreadablePictureCopiesNothing()
    {
        Program p;
        // With setting 1 a picture is copied as a picture without a question, so no answer has to
        // be scripted.
        p.setting(QStringLiteral("GraphicsStore"), QStringLiteral("1"));
        // The file exists but cannot be decoded, so the failure comes from reading the picture and
        // not from a missing file.
        p.tmp.write(QStringLiteral("data/image1.png"), "not a picture");
        RecordingPreview preview;
        preview.base = p.context.folders.working;
        QVERIFY_THROWS_EXCEPTION(
            StorageError, CopyItemBack(p.context, Program::item(ContentCode::PictureFile, QStringLiteral("image1.png")),
                                       preview, false));
        QCOMPARE(preview.pictureShown, p.context.folders.working + QStringLiteral("image1.png"));
        // The preview was asked for the picture, yet nothing was written: the check has to come
        // before the clipboard is touched, or the user would lose what was on it.
        QCOMPARE(p.clipboard.writes, 0);
    }

    void fileDrop_data()
    {
        QTest::addColumn<qint32>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("asFile");
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<QString>("dropped"); // relative to the working folder; empty: nothing copied
        // ZipFolder as stored; "zipped" is the form on disk. They differ while the working folder
        // is being converted, or after a conversion was cut short.
        QTest::addColumn<bool>("zipFolder");

        QTest::newRow("file") << 7 << "report.pdf" << false << false << "report.pdf" << false;
        QTest::newRow("folder") << 2 << "photos" << false << false << "photos" << false;
        QTest::newRow("picture as a file") << 3 << "image1.png" << true << false << "image1.png" << false;
        QTest::newRow("side file gone") << 7 << "gone.pdf" << false << false << "" << false;
        QTest::newRow("picture gone, as a file") << 3 << "image9.png" << true << false << "" << false;
        // This file does exist, as fileDrop writes it next to the working folder. The refusal
        // therefore comes from the path leading outside, not from a missing file.
        QTest::newRow("caption outside the working folder") << 7 << "../outside.pdf" << false << false << "" << false;
        QTest::newRow("zipped file") << 7 << "report.pdf" << false << true
                                     << "kvScrapbookSettings/unziptoclip/report.pdf" << true;
        QTest::newRow("zipped folder") << 2 << "photos" << false << true << "kvScrapbookSettings/unziptoclip/photos"
                                       << true;
        // Here and in the next row the setting contradicts the disk. The form found on disk
        // decides: an archive leads to the unpacked copy, a plain folder is dropped directly.
        QTest::newRow("zipped file, option already off")
            << 7 << "report.pdf" << false << true << "kvScrapbookSettings/unziptoclip/report.pdf" << false;
        QTest::newRow("plain folder, option already on") << 2 << "photos" << false << false << "photos" << true;
    }

    void fileDrop()
    {
        QFETCH(qint32, contentType);
        QFETCH(QString, caption);
        QFETCH(bool, asFile);
        QFETCH(bool, zipped);
        QFETCH(QString, dropped);
        QFETCH(bool, zipFolder);
        Program p;
        const QString working = p.context.folders.working;
        p.tmp.write(QStringLiteral("outside.pdf"), "outside");
        p.setting(QStringLiteral("ZipFolder"), zipFolder ? QStringLiteral("1") : QStringLiteral("0"));
        // What the preview unpacked, or the plain side files.
        const QString base = zipped ? p.context.folders.temp : working;
        if (zipped) {
            // The archives hold just the word "archive" and cannot be unpacked, so what is dropped
            // has to come from the unpacked copies placed under Temp below.
            p.tmp.write(QStringLiteral("data/report.pdf-File.zip"), "archive");
            p.tmp.write(QStringLiteral("data/photos-Folder.zip"), "archive");
            // A leftover from an earlier copy. The folder listing at the end expects the new item
            // alone, so this file must have been cleared away.
            p.tmp.write(QStringLiteral("data/kvScrapbookSettings/unziptoclip/last time.txt"), "old");
        }
        QDir().mkpath(base + QStringLiteral("photos/sub"));
        // base is a full path, while tmp.write takes one relative to the temporary folder.
        p.tmp.write(QDir(p.tmp.path()).relativeFilePath(base + QStringLiteral("photos/sub/a.jpg")), "jpg");
        p.tmp.write(QDir(p.tmp.path()).relativeFilePath(base + QStringLiteral("report.pdf")), "pdf");
        p.tmp.write(QStringLiteral("data/image1.png"), "png");

        // The return value must agree with the outcome: false goes with an untouched clipboard,
        // true with a file list.
        QCOMPARE(CopyItemAsFileDrop(p.context, Program::item(contentType, caption), asFile), !dropped.isEmpty());
        if (dropped.isEmpty()) {
            QCOMPARE(p.clipboard.writes, 0);
            return;
        }
        QCOMPARE(p.clipboard.content, ClipboardPort::Formats(ClipboardPort::FileList));
        QCOMPARE(p.clipboard.files, QStringList{working + dropped});
        if (zipped) {
            QCOMPARE(QDir(p.context.folders.unzipToClipFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{caption});
            // For a folder the nested file is checked too, since copying just the top level would
            // still pass the listing above.
            QVERIFY(
                QFileInfo::exists(working + dropped + (contentType == 2 ? QStringLiteral("/sub/a.jpg") : QString())));
        }
    }

    void pictureCopy_data()
    {
        QTest::addColumn<bool>("directPaste");
        QTest::addColumn<QString>("graphicsStore");
        QTest::addColumn<QString>("foregroundExe");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("questions");

        // Means that no answer is scripted; the rows using it also expect no question.
        const int none = -1;
        const auto picture = int(PictureCopy::AsPicture);
        const auto file = int(PictureCopy::AsFile);
        const auto cancelled = int(PictureCopy::Cancelled);
        QTest::newRow("setting 1: picture") << false << "1"
                                            << "" << none << picture << 0;
        QTest::newRow("setting 2: file") << false << "2"
                                         << "" << none << file << 0;
        QTest::newRow("no setting: asks, yes") << false << ""
                                               << "" << int(Dialogs::Answer::Yes) << picture << 1;
        QTest::newRow("setting 0: asks, no") << false << "0"
                                             << "" << int(Dialogs::Answer::No) << file << 1;
        // A value other than 1 or 2 counts as no choice, so "7" asks just as "0" and a missing
        // setting do.
        QTest::newRow("asks, cancel") << false << "7"
                                      << "" << int(Dialogs::Answer::Cancel) << cancelled << 1;
        // For a direct paste the program in front decides and the setting is overruled: 2 would
        // mean a file, but the editor gets a picture. The next row turns this round with 1 and a
        // file manager.
        QTest::newRow("direct into an editor") << true << "2"
                                               << "GIMP" << none << picture << 0;
        QTest::newRow("direct into the file manager") << true << "1"
                                                      << "nautilus" << none << file << 0;
        // When the receiving program cannot be named, the picture goes as a file, again without
        // asking and despite setting 1.
        QTest::newRow("direct, front unknown") << true << "1"
                                               << "" << none << file << 0;
    }
    void pictureCopy()
    {
        QFETCH(bool, directPaste);
        QFETCH(QString, graphicsStore);
        QFETCH(QString, foregroundExe);
        QFETCH(int, answer);
        QFETCH(int, choice);
        QFETCH(int, questions);
        Program p;
        if (!graphicsStore.isEmpty())
            p.setting(QStringLiteral("GraphicsStore"), graphicsStore);
        if (!foregroundExe.isEmpty()) {
            p.desktop.foregroundProcess = 42;
            // The process in front is second in the list, so its name has to be found by the
            // number 42; taking the first entry would give "bash".
            p.desktop.processList = QList<FakeDesktop::Process>{{QStringLiteral("bash"), 7}, {foregroundExe, 42}};
        }
        if (answer >= 0)
            p.dialogs.answers << Dialogs::Answer(answer);
        QCOMPARE(int(ChoosePictureCopy(p.context.settings, p.context.ports.dialogs(), p.context.ports.desktop(),
                                       directPaste)),
                 choice);
        QCOMPARE(p.dialogs.shown.size(), qsizetype(questions));
        // Guards first(), which must not be called on an empty list.
        if (questions)
            QCOMPARE(p.dialogs.shown.first(),
                     QStringLiteral("Click \"Yes\" to copy as an image, \"No\" to copy as a file "
                                    "or \"Cancel\" to cancel the operation"));
    }

    void foregroundExeName()
    {
        Program p;
        QCOMPARE(GetForegroundExeName(p.context.ports.desktop()), QString());
        p.desktop.foregroundProcess = 42;
        // A process number without an entry in the list gives an empty name, the same as having no
        // process set at all.
        QCOMPARE(GetForegroundExeName(p.context.ports.desktop()), QString());
        p.desktop.processList = QList<FakeDesktop::Process>{{QStringLiteral("Firefox-ESR"), 42}};
        // The name comes back in lower case, so callers can compare it without regard to how the
        // system spells it.
        QCOMPARE(GetForegroundExeName(p.context.ports.desktop()), QStringLiteral("firefox-esr"));
        // Once the process is gone from the list the name is empty again, so an earlier result
        // must not be remembered.
        p.desktop.processList.clear();
        QCOMPARE(GetForegroundExeName(p.context.ports.desktop()), QString());
    }
};

// Runs with a core application but without a GUI one, which is enough because QImage needs no
// window system and the desktop and clipboard are fakes.
QTEST_GUILESS_MAIN(TestCopyBack)
#include "tst_copy_back.moc"
