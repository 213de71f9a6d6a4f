/*
 * Checks how the main window shows and keeps its layout: the splitters' sizes and limits, the text
 * of the last copied item, and how it behaves without a tray. Fixture writes a settings file into
 * a temporary data folder and builds the window over fake ports; the test then calls FormCreate,
 * shows the window and moves handles with mouse events. Sizes are read from the panes, and stored
 * ones from the context's settings.
 */
#include "app/TfrmMain.h"
#include "app/tray/TrayIcon.h"
#include "core/AppContext.h"
#include "core/ScrambledFile.h"
#include "core/SettingKeys.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeHotKey.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/RecordingSound.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

namespace {

// The main window over fake desktop services, started as the program starts it.
struct Fixture
{
    // Members are destroyed in reverse order: the window goes first, then the context, and only
    // then the fakes handed to it.
    TempFolder tmp;
    ScriptedDialogs dialogs;
    FakeClipboard clipboard;
    FakeHotKey hotKey;
    FakeKeySender keys;
    FakeShell shell;
    RecordingAlerts alerts;
    AppContext context{dialogs};
    std::unique_ptr<TfrmMain> window;

    explicit Fixture(const QStringList &settings = {})
    {
        context.ports.setClipboard(clipboard);
        context.ports.setHotKey(hotKey);
        context.ports.setKeys(keys);
        context.ports.setShell(shell);
        context.ports.setAlerts(alerts);
        const QString settingsFolder = tmp.path(QStringLiteral("data/kvScrapbookSettings"));
        QDir().mkpath(settingsFolder);
        // Written before the window is built, in the place below data where it looks for its
        // settings, so that FormCreate starts from these lines.
        SaveScrambledText(QStringList{QStringLiteral("[General Settings]")} + settings,
                          settingsFolder + QStringLiteral("/kvScrapbookSettings.stm"));
        window = std::make_unique<TfrmMain>(context, tmp.path(QStringLiteral("StowIt")));
    }

    template<typename T>
    T *find(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
};

// Drags the splitter's first handle by delta pixels, as the mouse does.
void dragHandle(QSplitter *splitter, int delta)
{
    // Handle 0 of a QSplitter lies before the first pane and stays hidden; handle 1 is the one
    // between the first two panes.
    QSplitterHandle *handle = splitter->handle(1);
    const QPointF start(handle->width() / 2.0, handle->height() / 2.0);
    // The delta counts along the splitter's own direction: -60 is 60 pixels to the left, or up
    // when the panes are stacked.
    const QPointF end = start + (splitter->orientation() == Qt::Horizontal ? QPointF(delta, 0) : QPointF(0, delta));
    auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    // On release the set of held buttons is already empty, though the left one caused the event.
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

} // namespace

class TestMainWindowLayout : public QObject
{
    Q_OBJECT
private slots:
    // A caption's bidirectional controls would make "\u202Egnp.exe" read "exe.png": the "Last
    // copied:" box shows them as codes (the quick menu's test shows its entries do).
    void lastCopiedShowsBidiControls()
    {
        Fixture f;
        QVERIFY(f.window->FormCreate());
        f.window->show();
        ItemRecord reversed;
        reversed.theContent = reversed.caption = QStringLiteral("\u202Egnp.exe");
        f.context.history.keep(reversed);
        const QString shown = QStringLiteral("[U+202E]gnp.exe");
        // markUsed is given no row, so the item is made the current one first.
        f.context.history.setCurrentRow(0);
        f.context.history.markUsed(true);
        auto *lastCopied = f.find<QListWidget>("lvSelected");
        QCOMPARE(lastCopied->count(), 1);
        QCOMPARE(lastCopied->item(0)->text(), shown);
        QCOMPARE(lastCopied->item(0)->toolTip(), shown);
    }

    // Without a notification area the tray cannot bring the window back: minimised it keeps its
    // place in the taskbar, and the close button closes whatever MinimizeX says.
    void withoutATrayTheWindowStaysReachable()
    {
        // The test only means something where the platform offers no notification area, so that is
        // checked before the window is built.
        QVERIFY(!TrayIcon::hostAvailable());
        Fixture f({QStringLiteral("MinimizeX=1")});
        QVERIFY(f.window->FormCreate());
        f.window->show();
        f.window->setWindowState(Qt::WindowMinimized);
        // Time for a wrong hide to happen before the window is found visible.
        QTest::qWait(50);
        QVERIFY(f.window->isVisible());
        QSignalSpy closed(f.window.get(), &TfrmMain::closed);
        QVERIFY(f.window->close());
        QCOMPARE(closed.count(), 1);
    }

    // The grid's size is stored once the splitter rests: its width beside the preview, its
    // height above it.
    void splitterPositionIsStored_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("byHeight");
        QTest::newRow("preview beside the grid") << "Layout=0" << false;
        QTest::newRow("preview below the grid") << "Layout=1" << true;
    }
    void splitterPositionIsStored()
    {
        QFETCH(QString, layout);
        QFETCH(bool, byHeight);
        Fixture f({layout});
        QVERIFY(f.window->FormCreate());
        f.window->resize(1000, 720);
        f.window->show();
        auto *grid = f.find<QWidget>("pnlGrid");
        const int before = byHeight ? grid->height() : grid->width();
        // Moving the handle back by 60 shrinks the grid, which comes first in the splitter.
        dragHandle(f.find<QSplitter>("cxSplitter1"), -60);
        const int after = byHeight ? grid->height() : grid->width();
        QVERIFY(after < before);
        const IntegerSetting &stored =
            byHeight ? Preferences::MainSplitterVertical : Preferences::MainSplitterHorizontal;
        // Stored only after a pause, so the value is waited for; it has to equal the pane's size
        // in pixels.
        QTRY_COMPARE(stored.read(f.context.settings), after);
        const IntegerSetting &other =
            byHeight ? Preferences::MainSplitterHorizontal : Preferences::MainSplitterVertical;
        // The fixture stores neither size, so 450 is what an untouched setting reads as; another
        // value here would mean the wrong direction was written.
        QCOMPARE(other.read(f.context.settings), 450);
    }

    // Neither side of the splitter vanishes: not when the window is made smaller after the grid
    // was made larger, nor when the stored grid is larger than the window.
    void bothSidesOfTheSplitterStay_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("storedGrid");
        QTest::addColumn<int>("gridGrowsBy");
        QTest::newRow("beside: grid widened, window narrowed") << "Layout=0"
                                                               << "" << 500;
        QTest::newRow("below: grid made taller, window lowered") << "Layout=1"
                                                                 << "" << 300;
        // 3000 exceeds the window's 1000 by 720 in either direction, so the limit has to work
        // without any drag.
        QTest::newRow("beside: stored grid wider than the window") << "Layout=0"
                                                                   << "Main Splitter Horizontal=3000" << 0;
        QTest::newRow("below: stored grid taller than the window") << "Layout=1"
                                                                   << "Main Splitter Vertical=3000" << 0;
    }
    void bothSidesOfTheSplitterStay()
    {
        QFETCH(QString, layout);
        QFETCH(QString, storedGrid);
        QFETCH(int, gridGrowsBy);
        Fixture f({layout, storedGrid});
        QVERIFY(f.window->FormCreate());
        f.window->resize(1000, 720);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto *splitter = f.find<QSplitter>("cxSplitter1");
        // Taken from the splitter itself, so the sizes below follow the direction in which the
        // panes really share the room.
        const bool byHeight = splitter->orientation() == Qt::Vertical;
        auto *grid = f.find<QWidget>("pnlGrid");
        auto *preview = f.find<QWidget>("pnlPreview");
        const auto extent = [byHeight](const QWidget *pane) { return byHeight ? pane->height() : pane->width(); };
        QTRY_VERIFY(extent(preview) >= 160);
        dragHandle(splitter, gridGrowsBy);
        // Read after the drag, as the splitter may stop it short to leave the preview its room.
        const int given = extent(grid);

        f.window->resize(600, 420);
        QTRY_VERIFY(extent(grid) >= 160);
        QTRY_VERIFY(extent(preview) >= 160);
        // Larger again, the window gives the grid back the size it was given.
        f.window->resize(1000, 720);
        QTRY_COMPARE(extent(grid), given);
    }

    void leftPanelStaysNarrowerThan178()
    {
        Fixture f;
        QVERIFY(f.window->FormCreate());
        f.window->resize(1000, 720);
        f.window->show();
        // 300 pixels is more than the panel may grow, so the drag ends at its maximum width, below
        // 178.
        dragHandle(f.find<QSplitter>("splitterLeftPanel"), 300);
        QVERIFY(f.find<QWidget>("pnlLeft")->width() < 178);
    }
};

QTEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
