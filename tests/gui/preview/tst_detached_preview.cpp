/*
 * Checks previews shown in windows of their own. The tests drive a running program by clicking
 * items, triggering the detach command or pressing sidebar entries, then read the resulting
 * windows from the controller's list. What a pane or window shows is reduced to one comparable
 * value, taken from the main pane first and then polled from the window until both agree, because
 * pages load after the window has opened. Three tests share one program and count windows from
 * zero, so each closes its windows and waits for the list to empty; the test that deletes items
 * starts a program of its own.
 */
#include "app/preview/DetachedPreviewController.h"
#include "core/ItemSideFiles.h"
#include "core/items/FileNames.h"
#include "support/PreviewProgram.h"
#include "views/NavigationBar.h"
#include "views/preview/PageView.h"
#include "views/preview/PictureView.h"
#include "views/preview/TfrmPreview.h"
#include "views/preview/WebEngineSetup.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// A rich text holding a 12 x 8 green PNG picture.
QString richTextWithPicture()
{
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    // RTF carries the PNG as hex digits inside the \pict group, so the picture needs no file
    // beside it. The \picw and \pich values repeat the 12 x 8 of the image above.
    return QStringLiteral("{\\rtf1\\ansi {\\b Picture} below\\par{\\pict\\pngblip\\picw12\\pich8 %1}\\par}")
        .arg(QString::fromLatin1(png.data().toHex()));
}

// Walks the fragments of each block and adds 1 for each one with an image format, since the bool
// converts to 0 or 1.
int pictureCount(const QTextDocument &document)
{
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            pictures += fragment.fragment().charFormat().isImageFormat();
    return pictures;
}

// The program with every kind of item, and the windows its previews are detached into.
struct Detaching : PreviewProgram
{
    explicit Detaching(const QStringList &settings = {})
        : PreviewProgram(settings)
    {
    }

    // Found by type among the window's children and dereferenced directly, so the window must
    // exist and own a controller.
    DetachedPreviewController &controller() const { return *window->findChild<DetachedPreviewController *>(); }
    int windowCount() const { return int(controller().windows().size()); }
    // Relies on new windows being appended to the list, and must not be called while it is empty.
    TfrmPreview *newest() const { return controller().windows().last(); }
    // A disabled QAction ignores trigger(), so the command has to be enabled by the item shown.
    void detach() const { window->findChild<NavigationBar *>()->dxNavBar1Detach->trigger(); }
    void pressSidebarEntry(const QString &caption) const { controller().showSidebarEntry(item(caption).id, caption); }
    void keepRichTextWithPicture()
    {
        ItemRecord r;
        r.contentType = 6;
        r.caption = QStringLiteral("Picture below");
        r.theContent = richTextWithPicture();
        context.history.keep(r);
        // The kept record is taken to be the last row. Noting that row under the caption lets the
        // tests reach the item by caption like the others.
        rows[r.caption] = context.history.items().rowCount() - 1;
    }
};

// What a pane shows, as far as a copy of it must show the same.
struct Shown
{
    QStringList displays;
    QString text;
    int pictures = 0;
    QSize picture;
    int treeRows = 0;
    // Starts true because the walk below can only turn it false. A root showing no tree keeps true
    // with 0 rows, so two such roots still compare equal.
    bool treeExpanded = true;
    QString pageText;

    // Reads a display only when it is among those shown. Whatever a hidden one holds leaves its
    // field at the default and takes no part in the comparison.
    static Shown of(QWidget &root)
    {
        Shown shown;
        shown.displays = ShownDisplays(root);
        if (shown.displays.contains(QStringLiteral("mClipboardItemContent"))) {
            const auto *box = root.findChild<QTextBrowser *>(QStringLiteral("mClipboardItemContent"));
            shown.text = box->toPlainText();
            shown.pictures = pictureCount(*box->document());
        }
        if (shown.displays.contains(QStringLiteral("imgClipboardItem")))
            shown.picture = root.findChild<PictureView *>(QStringLiteral("imgClipboardItem"))->image().size();
        if (shown.displays.contains(QStringLiteral("tvItem"))) {
            const auto *tree = root.findChild<QTreeWidget *>(QStringLiteral("tvItem"));
            // The iterator accepts only a non-const tree, hence the cast; the walk changes
            // nothing. It covers all levels, so the root row counts too.
            for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
                ++shown.treeRows;
                // A row without children cannot be collapsed and passes. One collapsed row with
                // children makes the result false for good.
                shown.treeExpanded &= (*it)->childCount() == 0 || (*it)->isExpanded();
            }
        }
        if (shown.displays.contains(QStringLiteral("wbClipboardItem"))) {
            // The root is either the pane itself or a window holding one. findChild searches
            // descendants only, so it would miss a root that is the pane.
            auto *pane = qobject_cast<PreviewPane *>(&root);
            shown.pageText = (pane ? pane : root.findChild<PreviewPane *>())->browser()->body(kPageWaitMs).text;
        }
        return shown;
    }
    // Compares all fields, so a field added to the struct joins the comparison by itself.
    bool operator==(const Shown &) const = default;
};

// QtTest finds this overload through the argument's namespace and prints its result when a
// comparison fails. The returned array belongs to QtTest, which frees it.
char *toString(const Shown &shown)
{
    // Texts are cut to 60 characters to keep a failure readable. A root without a picture prints
    // "-1x-1", the size of a default QSize.
    return QTest::toString(QStringLiteral("%1 | %2 | pictures %3 | %4x%5 | tree %6%7 | page %8")
                               .arg(shown.displays.join(u','), shown.text.left(60))
                               .arg(shown.pictures)
                               .arg(shown.picture.width())
                               .arg(shown.picture.height())
                               .arg(shown.treeRows)
                               .arg(shown.treeExpanded ? "" : " (collapsed)", shown.pageText.left(60)));
}

} // namespace

// Items previewed in windows of their own: a copy of the pane ("Detach Preview") or the item
// built anew (a sidebar entry), each window with displays of its own.
class TestDetachedPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Started once and shared. QtTest runs this before the data functions, one of which
        // already asks the program for a path.
        m_program = std::make_unique<Detaching>();
        QVERIFY(m_program->start());
        m_program->keepRichTextWithPicture();
    }
    void cleanupTestCase() { m_program.reset(); }

    void eachKindOfItem_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("displays");
        QTest::newRow("text") << "plain words" << QStringList{"mClipboardItemContent"};
        // Its formatting and picture come along.
        QTest::newRow("rich text with a picture") << "Picture below" << QStringList{"mClipboardItemContent"};
        QTest::newRow("HTML item") << "caf\u00e9" << QStringList{"wbClipboardItem"};
        // The page file itself, not its bare name.
        QTest::newRow("web page file") << "page.html" << QStringList{"mClipboardItemContent", "wbClipboardItem"};
        QTest::newRow("picture") << "image1.png" << QStringList{"imgClipboardItem"};
        QTest::newRow("folder") << "photos" << QStringList{"tvItem"};
        // The caption is an absolute path, known only once the program's folder exists.
        QTest::newRow("text naming a folder") << m_program->data(QStringLiteral("photos")) << QStringList{"tvItem"};
        QTest::newRow("text file") << "notes.txt" << QStringList{"mClipboardItemContent"};
        QTest::newRow("zip archive") << "bundle.dat" << QStringList{"mClipboardItemContent"};
        QTest::newRow("office file, no converter") << "report.docx" << QStringList{"mClipboardItemContent"};
        QTest::newRow("media file") << "tone.wav" << QStringList{"mpClipboardItem"};
        // With nothing to display both openers still make a window, which the test finds by its
        // title and compares as empty.
        QTest::newRow("side file gone") << "gone.pdf" << QStringList{};
    }
    // Both openers show what the pane shows, in a window of their own.
    void eachKindOfItem()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, displays);
        Detaching &p = *m_program;
        p.click(caption);
        // Taken before any window opens, so it also serves at the end to show that the openers
        // left the pane alone.
        const Shown inPane = Shown::of(*p.pane());
        QCOMPARE(inPane.displays, displays);
        QCOMPARE(inPane.pictures, caption == QStringLiteral("Picture below") ? 1 : 0);

        p.detach();
        TfrmPreview *detached = p.newest();
        QCOMPARE(detached->windowTitle(), caption);
        QTRY_COMPARE_WITH_TIMEOUT(Shown::of(*detached), inPane, kPageWaitMs);

        p.pressSidebarEntry(caption);
        TfrmPreview *fromSidebar = p.newest();
        // The detached copy of this item is still open, yet the sidebar press must not settle for
        // it.
        QVERIFY(fromSidebar != detached);
        QTRY_COMPARE_WITH_TIMEOUT(Shown::of(*fromSidebar), inPane, kPageWaitMs);
        // The main pane keeps its own display.
        QCOMPARE(Shown::of(*p.pane()), inPane);
        detached->close();
        fromSidebar->close();
        // A closed window may leave the list a little later, hence the retry. The next row needs
        // the count back at 0.
        QTRY_COMPARE(p.windowCount(), 0);
    }

    // The window converts the document again, into a folder of its own: the pane showing another
    // item meanwhile (which empties the Temp folder) takes nothing from it.
    void officeDocument()
    {
        Detaching &p = *m_program;
        const SlowConverter converter(p.tmp);
        p.click(QStringLiteral("report.docx"));
        // The pane's own conversion has to be finished first, so that the one seen in the window
        // below is a second one.
        QTRY_COMPARE_WITH_TIMEOUT(p.shownDisplays(), QStringList{"ocOfficeViewer"}, kPageWaitMs);
        p.detach();
        TfrmPreview *detached = p.newest();
        // Still the text box, although the pane already has the finished pages: the window has
        // started over.
        QCOMPARE(ShownDisplays(*detached), QStringList{"mClipboardItemContent"});
        // Has to come while the window is converting, otherwise it would prove nothing about the
        // window's folder.
        p.click(QStringLiteral("plain words"));
        QTRY_COMPARE_WITH_TIMEOUT(ShownDisplays(*detached), QStringList{"ocOfficeViewer"}, kPageWaitMs);
        QCOMPARE(detached->findChild<QPdfView *>()->document()->pageCount(), 1);
        detached->close();
        QTRY_COMPARE(p.windowCount(), 0);
    }

    // A press on a sidebar entry brings its window forward; "Detach Preview" always opens
    // another. E-mail addresses open none.
    void whichWindowsAreReused()
    {
        Detaching &p = *m_program;
        p.pressSidebarEntry(QStringLiteral("plain words"));
        p.pressSidebarEntry(QStringLiteral("plain words"));
        QCOMPARE(p.windowCount(), 1);
        p.pressSidebarEntry(QStringLiteral("notes.txt"));
        QCOMPARE(p.windowCount(), 2);
        p.pressSidebarEntry(QStringLiteral("someone@example.org"));
        QCOMPARE(p.windowCount(), 2);

        p.click(QStringLiteral("plain words"));
        p.detach();
        p.detach();
        QCOMPARE(p.windowCount(), 4);
        // Here the entry's own window is open beside two detached copies of the same item, and the
        // count stays at 4.
        p.pressSidebarEntry(QStringLiteral("plain words"));
        QCOMPARE(p.windowCount(), 4);
        for (TfrmPreview *window : p.controller().windows())
            window->close();
        QTRY_COMPARE(p.windowCount(), 0);
    }

    // A window shows a snapshot: the item deleted, its side file with it, and the pane showing
    // another item, it shows what it showed; closed, it leaves nothing behind.
    void aWindowOutlivesItsItem()
    {
        Detaching p({QStringLiteral("ZipFolder=1")});
        // Zipped before the start, so the program meets the picture in its zipped form.
        ZipSideFile(p.data(QStringLiteral("image1.png")), p.data(), ArchiveTarget::New);
        QVERIFY(p.start());
        for (const QString &caption : {QStringLiteral("image1.png"), QStringLiteral("photos")})
            p.pressSidebarEntry(caption);
        p.click(QStringLiteral("photos"));
        p.detach();
        // In order of opening: [0] the picture and [1] the folder from the sidebar, [2] the folder
        // detached from the pane.
        const QList<TfrmPreview *> windows = p.controller().windows();
        QCOMPARE(windows.size(), 3);
        const Shown picture = Shown::of(*windows[0]);
        const Shown tree = Shown::of(*windows[1]);
        QCOMPARE(picture.picture, QSize(40, 30));
        // The rows are photos, a-sub, x.jpg inside it, b-sub and 0-first.jpg.
        QCOMPARE(tree.treeRows, 5);
        // The zipped picture is unpacked into the window's own folder.
        const QString scratch = windows[0]->pane()->baseFolder();
        QVERIFY(scratch.startsWith(p.data(kSettingsFolder + FileNames::DetachedPreviewsFolder + u'/')));
        QVERIFY(QFileInfo::exists(scratch + QStringLiteral("image1.png")));

        for (const QString &caption : {QStringLiteral("image1.png"), QStringLiteral("photos")}) {
            // A copy, since its type, caption and id are still needed while the files and then the
            // row are removed. The row is looked up by id just before removal.
            const ItemRecord item = p.item(caption);
            DeleteItemFiles(SideFilesOf(p.context), item.contentType, item.caption);
            p.context.history.remove(p.context.history.items().rowOfId(item.id));
        }
        p.click(QStringLiteral("plain words"));
        QVERIFY(QFileInfo::exists(scratch + QStringLiteral("image1.png")));
        QCOMPARE(Shown::of(*windows[0]), picture);
        QCOMPARE(Shown::of(*windows[1]), tree);
        QCOMPARE(Shown::of(*windows[2]), tree);

        for (TfrmPreview *window : windows)
            window->close();
        QTRY_COMPARE(p.windowCount(), 0);
        // Checked only after the list is empty, because the folder goes with its window.
        QVERIFY(!QFileInfo::exists(scratch));
    }

private:
    std::unique_ptr<Detaching> m_program;
};

int main(int argc, char *argv[])
{
    // Qt WebEngine needs its process-wide setup done before the application object exists.
    PrepareWebEngine();
    QApplication app(argc, argv);
    TestDetachedPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_detached_preview.moc"
