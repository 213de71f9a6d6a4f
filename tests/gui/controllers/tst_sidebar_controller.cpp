/*
 * Drives a real sidebar window and checks what it shows, where it sits and what its entries do,
 * with fakes for the desktop, shell, clipboard and hot key. Settings are written and then
 * announced, and on that the controller makes, updates or removes the sidebar. Changes in the
 * history reach it through the quick access controller, whose signal refreshes the two lists.
 * Presses and drags are sent to the sidebar's own widgets, and their results are read from the
 * preview windows, the fakes and the stored settings. A main of its own prepares the web engine
 * before the application exists.
 */
#include "app/items/OpenSaveController.h"
#include "app/preview/DetachedPreviewController.h"
#include "app/quick/QuickAccessController.h"
#include "app/sidebar/SidebarController.h"
#include "core/ScrambledFile.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeHotKey.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/RecordingSound.h"
#include "support/CopyBackWidgets.h"
#include "views/preview/WebEngineSetup.h"
#include "views/sidebar/SidebarGeometry.h"
#include "views/sidebar/TfrmSideBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

using namespace SidebarGeometry;

namespace {

// The sidebar's controller over the item widgets and the controllers whose commands it runs,
// copying back for real onto a fake clipboard.
struct Fixture : CopyBackWidgets
{
    // The order of these members matters: each controller takes references to ones declared above
    // it, and destruction runs the other way.
    FakeDesktop desktop;
    FakeShell shell;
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
    DetachedPreviewController detached{context, *bar, *pane, preview};
    FakeHotKey hotKey;
    FakeKeySender keys;
    RecordingAlerts alerts;
    QuickAccessController quick{
        context.history, context.settingsStore, context.icons, hotKey, keys, alerts, *grid, views, copyBack, preview};
    // Comes last because it needs the lists of the quick access controller and the five
    // controllers whose commands it runs.
    SidebarController sidebar{context.history, context.settingsStore, context.icons,
                              desktop,         quick.quickLists(),    {views, edit, copyBack, openSave, detached}};

    // Only fills in the settings and makes the link for the lists. The sidebar appears when a test
    // calls start() with ShowSidebar=1, or sets it through change().
    explicit Fixture(const QStringList &settings = {})
    {
        context.ports.setShell(shell);
        // The heading puts the lines that follow into its section, so a test passes bare pairs
        // such as LastUsedCount=2.
        context.settings.setLines(QStringList{"[General Settings]"} + settings);
        // The sidebar learns of changed lists by this signal; without it the lists would stay as
        // they were when it was made.
        QObject::connect(&quick, &QuickAccessController::quickListsChanged, &sidebar,
                         &SidebarController::RefreshQuickLists);
    }

    // As the start-up announces the settings it loaded.
    TfrmSideBar *start()
    {
        context.settingsStore.announce(SettingChanges::all());
        // Null while ShowSidebar is off.
        return sidebar.sidebar();
    }
    // Changes one setting as a user would. The value is written before the announcement, so a
    // listener that reads the setting when told finds the new one, and the announcement names that
    // setting alone.
    void change(const Setting &setting, const QString &value)
    {
        context.settings.writeString(setting.sectionName(), setting.keyName(), value);
        SettingChanges changes;
        changes.add(setting);
        context.settingsStore.announce(changes);
    }

    // Finds a widget of the sidebar by object name. The sidebar must exist, since it is
    // dereferenced unchecked; a wrong name or type gives null.
    template<typename T>
    T *find(const char *name) const
    {
        return sidebar.sidebar()->findChild<T *>(QString::fromLatin1(name));
    }
    QStringList entries(const char *list) const
    {
        QStringList texts;
        const auto *view = find<QListWidget>(list);
        for (int i = 0; i < view->count(); ++i)
            texts << view->item(i)->text();
        return texts;
    }
    // The list's entry, its tab brought forward and laid out.
    QPoint entryPoint(const char *list, const QString &text) const
    {
        auto *view = find<QListWidget>(list);
        // The list's parent is the tab page itself. A page that has not been in front may not be
        // laid out yet, so events are run before the entry's place is asked.
        find<QTabWidget>("cxPageControl1")->setCurrentWidget(view->parentWidget());
        QCoreApplication::processEvents();
        // The point is in the viewport's coordinates. Of several entries with the same text the
        // first is taken, so a test with twins must go by row.
        return view->visualItemRect(view->findItems(text, Qt::MatchExactly).value(0)).center();
    }
    QScreen *screen() const { return QGuiApplication::primaryScreen(); }
    // Drags the tab by the button until the mouse is at globalX.
    void dragTabTo(int globalX) const
    {
        auto *button = find<QPushButton>("btnOpenClose");
        const QPoint start = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, start);
        // Kept in screen coordinates, because the button moves along with the sidebar while it is
        // dragged.
        const QPoint from = button->mapToGlobal(start);
        // Three steps: a small move to begin the drag, the half-way point and the target. From
        // 1000 to 500 the mouse visits 1010, 750 and 500, each mapped afresh to where the button
        // is by then.
        for (int x : {from.x() + 10, (from.x() + globalX) / 2, globalX})
            QTest::mouseMove(button, button->mapFromGlobal(QPoint(x, from.y())));
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFromGlobal(QPoint(globalX, from.y())));
    }
};

} // namespace

class TestSidebarController : public QObject
{
    Q_OBJECT
private slots:
    // The sidebar exists while ShowSidebar is set, hangs closed at the top right, shows the
    // quick lists and follows its settings.
    void followsItsSettings()
    {
        // Three items are kept but two may be listed, so "oldest" must be missing below.
        Fixture f({QStringLiteral("LastUsedCount=2")});
        f.keep({QStringLiteral("newest"), QStringLiteral("middle"), QStringLiteral("oldest")});
        // No line sets ShowSidebar, and it is off by default, so the start makes no sidebar.
        QVERIFY(!f.start());

        f.change(Preferences::ShowSidebar, QStringLiteral("1"));
        // The guarded pointer turns null when the widget is deleted, which lets the end of the
        // test tell a deleted sidebar from a hidden one.
        QPointer<TfrmSideBar> sidebar = f.sidebar.sidebar();
        QVERIFY(sidebar && sidebar->isVisible());
        QCOMPARE(sidebar->Top(), kClosedTop);
        // QRect::right() is the last pixel inside, so 1 is added to get the edge: on a screen 1920
        // wide starting at 0 it is 1919, and the edge is 1920.
        QCOMPARE(sidebar->x(), f.screen()->geometry().right() + 1 - kWidth - kDefaultGapRight);
        QCOMPARE(sidebar->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
        QCOMPARE(f.entries("lvLastUsed"), (QStringList{"newest", "middle"}));
        QVERIFY(f.entries("lvFavs").isEmpty());
        const auto *lastUsed = f.find<QListWidget>("lvLastUsed");
        QCOMPARE(lastUsed->viewMode(), QListView::IconMode);
        QVERIFY(!lastUsed->item(0)->icon().isNull());
        QCOMPARE(sidebar->windowOpacity(), 1.0); // no compositing manager

        // Opacity is taken from the setting only on a composited desktop, so this is switched
        // before the setting is announced.
        f.desktop.composited = true;
        f.change(Preferences::SidebarTransparency, QStringLiteral("102"));
        // 102 / 255 = 0.4: a larger stored value makes the sidebar more opaque, despite the
        // setting's name.
        QCOMPARE(sidebar->windowOpacity(), 0.4);
        f.change(Preferences::SidebarShowIcons, QStringLiteral("0"));
        // The list widget found earlier is used on: the setting changes the existing list in
        // place.
        QCOMPARE(lastUsed->viewMode(), QListView::ListMode);
        QVERIFY(lastUsed->item(0)->icon().isNull());
        QCOMPARE(f.entries("lvLastUsed"), (QStringList{"newest", "middle"}));

        f.change(Preferences::ShowSidebar, QStringLiteral("0"));
        QVERIFY(!sidebar);
        QVERIFY(!f.sidebar.sidebar());
    }

    // The lists follow the history: a new item, a use, a favorite, a deletion.
    void listsFollowTheHistory()
    {
        Fixture f({QStringLiteral("ShowSidebar=1")});
        f.keep({QStringLiteral("alpha"), QStringLiteral("beta")});
        f.start();
        f.keep({QStringLiteral("gamma")});
        ItemRecord beta = f.item(QStringLiteral("beta"));
        beta.favorite = true;
        f.context.history.update(f.rowOf(QStringLiteral("beta")), beta);
        // The item added last leads the list. Marking beta as a favorite neither moves it up nor
        // takes it out of the last-used list.
        QTRY_COMPARE(f.entries("lvLastUsed"), (QStringList{"gamma", "alpha", "beta"}));
        QCOMPARE(f.entries("lvFavs"), QStringList{"beta"});
        f.context.history.remove(f.rowOf(QStringLiteral("alpha")));
        QTRY_COMPARE(f.entries("lvLastUsed"), (QStringList{"gamma", "beta"}));
    }

    // The button slides the sidebar down; clicked again, even half-way up, it slides up.
    void slidesOpenAndClosed()
    {
        Fixture f({QStringLiteral("ShowSidebar=1")});
        TfrmSideBar *sidebar = f.start();
        auto *button = f.find<QPushButton>("btnOpenClose");
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(sidebar->Top(), kOpenTop);
        // Arriving at the open place is not yet the end of the slide; the next click has to meet a
        // sidebar at rest.
        QTRY_VERIFY(!sidebar->isSliding());

        QTest::mouseClick(button, Qt::LeftButton);
        // Waits until the sidebar is well on its way up, so that the following click falls in the
        // middle of the slide.
        QTRY_VERIFY(sidebar->Top() < -100);
        QTest::mouseClick(button, Qt::LeftButton);
        // Holds the last reading. Top shrinks as the sidebar climbs, so a larger reading than the
        // one before would mean it had turned back down.
        int highest = sidebar->Top();
        while (sidebar->isSliding()) {
            // The wait also runs the event loop; without it the slide could not advance and the
            // loop would not end.
            QTest::qWait(5);
            QVERIFY(sidebar->Top() <= highest);
            highest = sidebar->Top();
        }
        QCOMPARE(sidebar->Top(), kClosedTop);
    }

    // Dragged by its tab, the sidebar stops 30 pixels inside either edge of the screen; where
    // it was left is stored and taken again by the next sidebar. A drag is no click.
    void dragStopsInsideTheScreen()
    {
        Fixture f({QStringLiteral("ShowSidebar=1")});
        TfrmSideBar *sidebar = f.start();
        const QRect screen = f.screen()->geometry();
        f.dragTabTo(screen.right() + 500);
        // The drag aimed 500 pixels past the edge, but the sidebar's right side stops at the
        // margin.
        QCOMPARE(sidebar->x(), screen.right() + 1 - kEdgeMargin - kWidth);
        f.dragTabTo(screen.left() - 500);
        // The left stop lies one pixel further in than the margin: with the screen starting at 0
        // and a margin of 30, x is 31.
        QCOMPARE(sidebar->x(), screen.left() + kEdgeMargin + 1);
        QCOMPARE(sidebar->Top(), kClosedTop);
        QVERIFY(!sidebar->isSliding());
        f.dragTabTo(screen.left() + 100);
        const int left = sidebar->x();
        QCOMPARE(Preferences::SidebarLocation.read(f.context.settings), left);
        SettingsDocument saved;
        // Read from the file into a fresh document, which shows that ending the drag has saved the
        // place and not just changed it in memory.
        LoadSettingsFile(saved, f.context.folders.settingsFile());
        QCOMPARE(Preferences::SidebarLocation.read(saved), left);

        // Switching off and on deletes the sidebar and makes another, so the place can come only
        // from the setting.
        f.change(Preferences::ShowSidebar, QStringLiteral("0"));
        f.change(Preferences::ShowSidebar, QStringLiteral("1"));
        QCOMPARE(f.sidebar.sidebar()->x(), left);
    }

    // A stored place the screen cannot hold (a screen made smaller since) is brought onto it.
    void storedPlaceOffTheScreen()
    {
        Fixture f({QStringLiteral("ShowSidebar=1"), QStringLiteral("SidebarLocation=5000")});
        const QRect screen = f.screen()->geometry();
        // The start applies the same right-hand limit as a drag does. The screen must end well
        // short of 5000 for this to test anything.
        QCOMPARE(f.start()->x(), screen.right() + 1 - kEdgeMargin - kWidth);
    }

    // A press on an entry previews it in a window of its own, once; e-mail addresses open none.
    // Two items whose entries read the same (their captions differ past the 50 characters shown)
    // each have their window.
    void pressOpensOnePreviewPerEntry()
    {
        Fixture f({QStringLiteral("ShowSidebar=1")});
        // With the digit added the captions have 51 characters, and the entries, cut to 50, read
        // alike.
        const QString shared(50, u'x');
        f.keep({QStringLiteral("alpha"), QStringLiteral("someone@example.org"), shared + u'1', shared + u'2'});
        f.start();
        auto *list = f.find<QListWidget>("lvLastUsed");
        // The second press on the same entry must find the window already there and open no other.
        for (int i = 0; i < 2; ++i)
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, f.entryPoint("lvLastUsed", "alpha"));
        QCOMPARE(f.detached.windows().size(), 1);
        QCOMPARE(f.detached.windows().first()->windowTitle(), QStringLiteral("alpha"));
        QTest::mousePress(list->viewport(), Qt::RightButton, {},
                          f.entryPoint("lvLastUsed", QStringLiteral("someone@example.org")));
        QCOMPARE(f.detached.windows().size(), 1);

        QCOMPARE(list->findItems(shared, Qt::MatchExactly).size(), 2);
        // Rows are used since a search by text would give the first twin both times. The repeated
        // row 2 adds no window, so two join the one for alpha and make three.
        for (int row : {2, 3, 2})
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(f.detached.windows().size(), 3);
        // Windows are held in the order they were opened, with alpha at 0. The item ids tell the
        // twins apart where their text cannot.
        QCOMPARE(f.detached.windows().at(1)->itemId(), f.item(shared + u'1').id);
        QCOMPARE(f.detached.windows().at(2)->itemId(), f.item(shared + u'2').id);
    }

    // One row for each DoubleClickOption, with the text then expected on the clipboard and the
    // addresses expected at the shell. An empty value means that this effect must not happen.
    void doubleClick_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QList<QUrl>>("opened");
        const QString address = QStringLiteral("https://example.org/");
        QTest::newRow("0: copies") << "0" << address << QList<QUrl>{};
        QTest::newRow("1: opens") << "1" << QString() << QList<QUrl>{QUrl(address)};
        QTest::newRow("2: nothing") << "2" << QString() << QList<QUrl>{};
    }
    // A double click clears the search and copies or opens the entry's item.
    void doubleClick()
    {
        QFETCH(QString, option);
        QFETCH(QString, copied);
        QFETCH(QList<QUrl>, opened);
        Fixture f({QStringLiteral("ShowSidebar=1"), QStringLiteral("DoubleClickOption=") + option});
        f.keep({QStringLiteral("https://example.org/"), QStringLiteral("alpha")});
        ItemRecord address = f.item(QStringLiteral("https://example.org/"));
        address.contentType = 4;
        f.context.history.update(f.rowOf(address.caption), address);
        f.start();
        auto *search = f.window.findChild<QLineEdit *>(QStringLiteral("beFilter"));
        // The address does not match this search, so the double click has a filter to clear before
        // its item can be the current one in the grid.
        search->setText(QStringLiteral("alpha"));
        QTest::keyClick(search, Qt::Key_Return);
        auto *list = f.find<QListWidget>("lvLastUsed");
        const QPoint entry = f.entryPoint("lvLastUsed", address.caption);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
        QCOMPARE(f.clipboard.plainText, copied);
        QCOMPARE(f.shell.opened, opened);
        QCOMPARE(f.detached.windows().size(), 1); // its first press
        QVERIFY(search->text().isEmpty());
        // Holds for each of the three options: even when nothing is copied or opened, the entry's
        // item becomes the current one.
        QCOMPARE(f.context.history.items().current()->caption, address.caption);
    }
};

// QTEST_MAIN would create the application first, and Qt WebEngine has to be set up before that.
// The number of failed tests becomes the exit code.
int main(int argc, char *argv[])
{
    PrepareWebEngine(); // the entries' previews may show web pages
    QApplication app(argc, argv);
    TestSidebarController test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sidebar_controller.moc"
