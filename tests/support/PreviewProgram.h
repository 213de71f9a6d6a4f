/*
 * Sets up a program folder on disk and the main window over it, for tests of the preview. The
 * PreviewProgram constructor connects the fake ports, writes the settings, side files and item
 * table, and then builds the window; start() runs FormCreate() and shows it. After that a test
 * finds widgets by object name and items by caption, through a map of rows that replaceItem()
 * keeps up to date. SlowConverter works apart from this and replaces the PATH for as long as it
 * lives.
 */
#pragma once

#include "app/TfrmMain.h"
#include "app/preview/PreviewController.h"
#include "core/AppContext.h"
#include "core/ScrambledFile.h"
#include "core/SideFiles.h"
#include "files/ZipArchive.h"
#include "formats/html/HtmlFormat.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/RecordingSound.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/ItemTableFile.h"
#include "support/TempFolder.h"
#include "views/ItemGrid.h"
#include "views/TableView.h"
#include "views/model/GridModel.h"
#include "views/preview/PreviewPane.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBrowser>

#include <cmath>
#include <memory>

inline const QString kSettingsFolder = QStringLiteral("kvScrapbookSettings/");
// The line repeated for the long item has 40 characters, which makes a text of 1,800,000
// characters.
constexpr int kLongTextLines = 45000;
// These are object names. A widget that is renamed drops out of ShownDisplays() without an error.
inline const QStringList kDisplays{"mClipboardItemContent", "wbClipboardItem", "imgClipboardItem",
                                   "ocOfficeViewer",        "tvItem",          "mpClipboardItem"};
constexpr int kPageWaitMs = 20000;

// A second of a 440 Hz tone as a PCM WAV file: 8 kHz, 16-bit, mono.
inline QByteArray toneWave()
{
    constexpr int kRate = 8000;
    QByteArray samples;
    for (int i = 0; i < kRate; ++i) {
        // The peak of 8000 stays well within the 32767 that a qint16 can hold.
        const auto sample = qint16(8000 * std::sin(2 * M_PI * 440 * i / kRate));
        // WAV samples are stored low byte first: 8000 is 0x1f40 and becomes the bytes 40 1f.
        samples.append(char(sample & 0xff)).append(char((sample >> 8) & 0xff));
    }
    const auto le32 = [](quint32 v) { return QByteArray() + char(v) + char(v >> 8) + char(v >> 16) + char(v >> 24); };
    const auto le16 = [](quint16 v) { return QByteArray() + char(v) + char(v >> 8); };
    // The 8000 samples take 16000 bytes. The RIFF size is then 16036, the whole file of 16044
    // bytes less its first 8, and the byte rate is 16000 with 2 bytes to a sample.
    return "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(kRate)
           + le32(kRate * 2) + le16(2) + le16(16) + "data" + le32(samples.size()) + samples;
}

// The markup goes in and comes back as UTF-8, which keeps characters such as the euro sign intact.
inline QString htmlFormat(const QString &body)
{
    return QString::fromUtf8(HtmlFormatFromMime(body.toUtf8(), {}));
}

// The displays of a preview pane under root that are not hidden, in the order of kDisplays.
inline QStringList ShownDisplays(const QWidget &root)
{
    QStringList shown;
    // isHidden() asks about the display itself, while isVisible() would also be false whenever a
    // parent or the window is not visible.
    for (const QString &name : kDisplays)
        if (const QWidget *display = root.findChild<QWidget *>(name); display && !display->isHidden())
            shown << name;
    return shown;
}

// A program folder with a history of every kind of item, its side files and versions, and the
// main window on fake ports.
struct PreviewProgram
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    FakeClipboard clipboard;
    FakeDesktop desktop;
    FakeShell shell;
    RecordingAlerts alerts;
    AppContext context{dialogs};
    // Members are destroyed in reverse order, so the window goes before the context and the fakes
    // it was built on. Keep it declared after them.
    std::unique_ptr<TfrmMain> window;
    QMap<QString, int> rows; // caption: item-table row

    explicit PreviewProgram(const QStringList &settings = {})
    {
        context.ports.setClipboard(clipboard);
        context.ports.setDesktop(desktop);
        context.ports.setShell(shell);
        context.ports.setAlerts(alerts);
        const QString settingsFolder = data(kSettingsFolder);
        // Makes the data folder, the settings folder and Versions in one call. It must come before
        // writeSideFiles(), because QImage::save() creates no folders.
        QDir().mkpath(settingsFolder + QStringLiteral("Versions"));
        SaveScrambledText(QStringList{"[General Settings]"} + settings,
                          settingsFolder + QStringLiteral("kvScrapbookSettings.stm"));
        writeSideFiles();
        ItemTable items;
        // Without a content the caption is used for both, so the file items below need their name
        // only once.
        const auto add = [&items](qint32 type, const QString &caption, const QString &content = {}) {
            ItemRecord r;
            r.contentType = type;
            r.caption = caption;
            r.theContent = content.isEmpty() ? caption : content;
            items.append(r);
        };
        add(0, QStringLiteral("plain words"), QStringLiteral("plain words\r\nsecond line with www.example.org\r\n"));
        add(6, QStringLiteral("Dear reader"),
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Dear} reader\\par}"));
        add(5, QStringLiteral("caf\u00e9"),
            htmlFormat(QStringLiteral("<html><body><b>caf\u00e9</b> \u20ac</body></html>")));
        // Skips htmlFormat(), so the bare markup is stored for an item of the same type as the one
        // before.
        add(5, QStringLiteral("no header"), QStringLiteral("<html><body><i>bare</i></body></html>"));
        add(4, QStringLiteral("http://127.0.0.1:9/"));
        add(4, QStringLiteral("someone@example.org"));
        // A text item whose caption is the full path of a folder that exists, while its content is
        // something else.
        add(0, data(QStringLiteral("photos")), QStringLiteral("a path\r\n"));
        add(3, QStringLiteral("image1.png"));
        add(7, QStringLiteral("notes.txt"));
        add(2, QStringLiteral("photos"));
        // writeSideFiles() makes no file of this name, so the item points to nothing.
        add(7, QStringLiteral("gone.pdf"));
        add(7, QStringLiteral("blob.bin"));
        add(7, QStringLiteral("bundle.dat"));
        add(7, QStringLiteral("report.docx"));
        add(7, QStringLiteral("clip.mp4"));
        add(7, QStringLiteral("tone.wav"));
        add(7, QStringLiteral("noise.wav"));
        add(7, QStringLiteral("page.html"));
        add(7, QStringLiteral("letter.rtf"));
        add(0, QStringLiteral("long text"),
            QStringLiteral("a line of a long text, www.example.org\r\n").repeated(kLongTextLines));
        SaveItemTable(items, settingsFolder);
        // The map relies on the order in which the items were saved. Captions must differ, or the
        // later item would take the earlier one's place.
        for (int row = 0; row < items.rowCount(); ++row)
            rows[items.row(row).caption] = row;
        window = std::make_unique<TfrmMain>(context, tmp.path(QStringLiteral("StowIt")));
    }

    QString data(const QString &name = {}) const { return tmp.path(QStringLiteral("data/") + name); }

    void writeSideFiles() const
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(data(QStringLiteral("image1.png")));
        tmp.write(QStringLiteral("data/notes.txt"), "line one\nline two\n");
        tmp.write(QStringLiteral("data/kvScrapbookSettings/Versions/1;notes.txt"), "older");
        tmp.write(QStringLiteral("data/kvScrapbookSettings/Versions/2;notes.txt"), "oldest");
        tmp.write(QStringLiteral("data/kvScrapbookSettings/Versions/1;other.txt"), "not ours");
        // This name also ends in ";notes.txt", but the item's name starts after the first
        // semicolon. Matching on the ending alone would count it as a version of notes.txt.
        tmp.write(QStringLiteral("data/kvScrapbookSettings/Versions/0;x;notes.txt"), "of the item x;notes.txt");
        // The entries of photos are made out of name order, so a listing sorted by name differs
        // from the order of creation.
        tmp.folder(QStringLiteral("data/photos/b-sub"));
        tmp.folder(QStringLiteral("data/photos/a-sub"));
        tmp.write(QStringLiteral("data/photos/a-sub/x.jpg"), "x");
        tmp.write(QStringLiteral("data/photos/0-first.jpg"), "y");
        // The explicit length of 10 keeps the two zero bytes, at which a plain C string would end
        // after "MZ".
        tmp.write(QStringLiteral("data/blob.bin"), QByteArray("MZ\0\0binary", 10) + QByteArray(5000, 'a'));
        tmp.write(QStringLiteral("data/report.docx"), "not really a document");
        tmp.write(QStringLiteral("data/clip.mp4"), "not really a video");
        tmp.write(QStringLiteral("data/tone.wav"), toneWave());
        // Begins like a WAV file, but no valid header follows the first four bytes.
        tmp.write(QStringLiteral("data/noise.wav"), "RIFF" + QByteArray(3000, '\x7f'));
        tmp.write(QStringLiteral("data/page.html"), "<html><body><p>A page</p></body></html>");
        tmp.write(QStringLiteral("data/letter.rtf"), "{\\rtf1 {\\i Hello} letter\\par}");
        // Zipped in a scratch folder and then moved, so that data holds an archive whose name does
        // not show that it is one.
        ZipSideFile(tmp.write(QStringLiteral("scratch/bundle.dat"), "x"), tmp.folder(QStringLiteral("scratch")),
                    ArchiveTarget::New);
        QFile::rename(tmp.path(QStringLiteral("scratch/bundle.dat-File.zip")), data(QStringLiteral("bundle.dat")));
    }

    bool start()
    {
        if (!window->FormCreate())
            return false;
        window->show();
        return true;
    }

    template<typename T = QWidget>
    T *child(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    PreviewPane *pane() const { return child<PreviewPane>(QStringLiteral("pnlPreview")); }
    QTextBrowser *textBox() const { return child<QTextBrowser>(QStringLiteral("mClipboardItemContent")); }

    // Focuses the item and shows it, as a click on one of its cells does.
    void click(const QString &caption, int column = int(ItemField::Caption))
    {
        // The handler below is called directly and no mouse event is sent, so the focus has to be
        // moved first. The caption must be in the map: value() gives 0 for an unknown one, which
        // is the row of the first item.
        child<ItemGrid>(QStringLiteral("cxGrid1"))->focusItemRow(rows.value(caption));
        auto *view = child<TableView>(QStringLiteral("cxGrid1DBTableView1"));
        window->findChild<PreviewController *>()->cxGrid1DBTableView1CellClick(
            view->gridModel().indexOfItemRow(rows.value(caption), column));
    }
    QStringList shownDisplays() const { return ShownDisplays(*window); }
    const ItemRecord &item(const QString &caption) const { return context.history.items().row(rows.value(caption)); }
    // Gives an item of the history another caption and content.
    void replaceItem(const QString &caption, const QString &newCaption, const QString &content)
    {
        const int row = rows.take(caption);
        // Changes a copy of the record, so the fields not set here keep their values. The row
        // stays the same and only its key in the map changes.
        ItemRecord changed = context.history.items().row(row);
        changed.caption = newCaption;
        changed.theContent = content;
        context.history.update(row, changed);
        rows[newCaption] = row;
    }
};

// Puts on the PATH a converter that waits a little, then writes a one-page PDF as the document's.
struct SlowConverter
{
    // Read before the constructor's body changes the PATH, and put back by the destructor.
    QByteArray oldPath = qgetenv("PATH");
    QString pidFile;

    explicit SlowConverter(const TempFolder &tmp)
    {
        const QString pdf = tmp.path(QStringLiteral("fixture.pdf"));
        {
            // The inner scope ends the painter and then the writer, which completes the PDF before
            // the script can copy it.
            QPdfWriter writer(pdf);
            QPainter painter(&writer);
            painter.drawText(100, 100, QStringLiteral("page"));
        }
        const QString bin = tmp.folder(QStringLiteral("converter"));
        pidFile = tmp.path(QStringLiteral("converter.pid"));
        // The script notes its process id for processFolder(), then looks for the output folder by
        // remembering the previous argument: with "--outdir out", prev is "--outdir" when a is
        // "out", so dir becomes "out". The copy is always called report.pdf, which fits
        // report.docx alone.
        const QString script = tmp.write(QStringLiteral("converter/soffice"),
                                         "#!/bin/sh\necho $$ > \"" + QFile::encodeName(pidFile)
                                             + "\"\n"
                                               "for a in \"$@\"; do [ \"$prev\" = --outdir ] && dir=$a; prev=$a; done\n"
                                               "/bin/sleep 1\n/bin/cp \""
                                             + QFile::encodeName(pdf) + "\" \"$dir/report.pdf\"\n");
        // The script can be run by name only with the execute permission added here.
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        // The PATH now holds this one folder, so an installed soffice is not found. This is also
        // why the script calls sleep and cp by their full paths.
        qputenv("PATH", QFile::encodeName(bin));
    }
    ~SlowConverter() { qputenv("PATH", oldPath); }

    // The folder under /proc exists as long as the script's process does, so a test can tell
    // whether it has ended. The result is empty while there is no id file yet.
    QString processFolder() const
    {
        QFile file(pidFile);
        return file.open(QIODevice::ReadOnly) ? QStringLiteral("/proc/") + QString::fromLatin1(file.readAll().trimmed())
                                              : QString();
    }
};
