// The main window's regions (ribbon line, left panel with the "Last copied:" box and the
// navigation bar, grid area and preview area with the splitter between them) and the controllers
// of its features over them.
#include "LastCopiedBox.h"
#include "PaneLayout.h"
#include "RibbonBar.h"
#include "TfrmMain.h"

#include "app/calendar/CalendarController.h"
#include "app/export/ExportController.h"
#include "app/gallery/GalleryController.h"
#include "app/items/AddImageController.h"
#include "app/items/ItemCommandsController.h"
#include "app/items/OpenSaveController.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/DetachedPreviewController.h"
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "app/quick/QuickAccessController.h"
#include "app/reminders/ReminderController.h"
#include "app/settings/ApplySettings.h"
#include "app/sidebar/SidebarController.h"
#include "app/tray/TrayController.h"
#include "app/views/ViewsController.h"
#include "capture/ImageCapture.h"
#include "capture/ItemAdmission.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "paste/CopyBack.h"
#include "platform/DesktopPort.h"
#include "platform/linux/WallClockWatch.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/SearchBox.h"
#include "views/TranslateForm.h"
#include "views/model/ItemTableModel.h"
#include "views/preview/PreviewPane.h"
#include "views/reminders/TfrmReminder.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Less than 178 pixels: the left panel with the "Last copied:" box and the navigation bar.
constexpr int kLeftPanelMaxWidth = 177;
// Enough to show the desktop through the window without making the text hard to read.
constexpr qreal kGlassOpacity = 0.94;

} // namespace

// Builds the widgets from the outside in and fills the members that createControllers
// dereferences, so it has to run first. Widgets are handed to a parent, layout or splitter, and Qt
// deletes them with the window.
void TfrmMain::buildLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *ribbon = new RibbonBar(central);
    // The member is only a QWidget pointer, but createControllers casts it back to RibbonBar, so
    // nothing else may be stored here. The local pointer keeps the full type for the two accessors
    // below.
    dxRibbon1 = ribbon;
    cbActive = ribbon->captureSwitch();
    cxLabel1 = ribbon->statusLabel();
    column->addWidget(ribbon);

    auto *body = new QSplitter(Qt::Horizontal, central);
    body->setObjectName(QStringLiteral("splitterLeftPanel"));
    // The stretch gives the body all the height the ribbon leaves free.
    column->addWidget(body, 1);

    auto *left = new QWidget(body);
    left->setObjectName(QStringLiteral("pnlLeft"));
    // A hard limit: neither dragging the splitter nor widening the window makes the panel wider
    // than 177 pixels.
    left->setMaximumWidth(kLeftPanelMaxWidth);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(6, 6, 6, 6);
    leftColumn->addWidget(new QLabel(TranslateText(QStringLiteral("Last copied:")), left));
    lvSelected = new LastCopiedBox(left);
    leftColumn->addWidget(lvSelected);
    dxNavBar1 = new NavigationBar(left);
    // The search box is not a row of this column; it sits inside the navigation bar's Group3 and
    // is reached through beFilter.
    beFilter = new SearchBox;
    dxNavBar1->dxNavBar1Group3->addWidget(beFilter);
    leftColumn->addWidget(dxNavBar1, 1);
    body->addWidget(left);

    // A second splitter inside the first, so the border between grid and preview moves without
    // touching the left panel. The order of the addWidget calls puts the grid first and the
    // preview second.
    cxSplitter1 = new QSplitter(Qt::Horizontal, body);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    pnlGrid = new QWidget(cxSplitter1);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    auto *gridColumn = new QVBoxLayout(pnlGrid);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    auto *model = new ItemTableModel(m_context.history, m_context.icons, this);
    // An edit made through the model is written with History::update, so the history stays the one
    // place where the record changes.
    model->setEditor([this](int row, const ItemRecord &record) { m_context.history.update(row, record); });
    cxGrid1 = new ItemGrid(*model, pnlGrid);
    // Only a shortcut to a view that belongs to the grid; it must not be deleted or replaced on
    // its own.
    cxGrid1DBTableView1 = cxGrid1->tableView();
    gridColumn->addWidget(cxGrid1);
    cxSplitter1->addWidget(pnlGrid);
    pnlPreview = new PreviewPane(m_context, cxSplitter1);
    cxSplitter1->addWidget(pnlPreview);
    // Made once both panes are in the splitter, as it takes references to all three. The window is
    // its parent and keeps it alive, so no pointer is stored.
    new PaneLayout(m_context.settingsStore, *cxSplitter1, *pnlGrid, *pnlPreview, this);
    body->addWidget(cxSplitter1);
    // When the window is resized, the grid and preview side takes up the difference, as the left
    // panel has no stretch of its own.
    body->setStretchFactor(1, 1);
    // The left panel asks for 200 but is held to its maximum of 177, and the right side gets what
    // remains.
    body->setSizes({200, 800});

    // From here on centralWidget() returns this widget; createControllers dereferences it for the
    // calendar.
    setCentralWidget(central);
}

// The order of creation follows the dependencies: a controller receives references to those made
// before it, so moving one up can dereference a pointer not yet set. The window is the parent of
// them all. Only those kept in members can be reached from other methods; the rest work through
// their connections.
void TfrmMain::createControllers()
{
    History &history = m_context.history;
    SettingsStore &settings = m_context.settingsStore;
    Ports &ports = m_context.ports;
    Dialogs &dialogs = ports.dialogs();
    // The focused record is the item table's current row, as for a data-aware grid: before any
    // controller follows the focus.
    connect(cxGrid1, &ItemGrid::focusedItemChanged, &history, &History::setCurrentRow);
    // Qt calls slots in the order they were connected, so a controller that follows the grid's
    // focus from here on finds the history's current row already set.
    m_preview = new PreviewController(history, dialogs, *cxGrid1, *dxNavBar1, *pnlPreview, *cxLabel1, this);
    auto *edit = new EditController(history, ports.clipboard(), dialogs, *cxGrid1, *dxNavBar1, *pnlPreview, *cxLabel1,
                                    *m_preview, this);
    // The controller gets the copying as a function and so needs no AppContext of its own; the
    // lambda adds the context and passes the direct-paste choice on unchanged.
    auto *copyBack = new CopyBackController(
        history, dialogs, *cxGrid1, *dxNavBar1, *pnlPreview, *lvSelected, *m_preview,
        [this](const ItemRecord &item, PreviewContent &shown, bool directPaste) {
            return CopyItemBack(m_context, item, shown, directPaste);
        },
        this);
    m_views = new ViewsController(history, settings, m_context.folders, dialogs, *cxGrid1, *dxNavBar1, *beFilter,
                                  *cxLabel1, *m_preview, *edit, this);
    auto *openSave = new OpenSaveController(history, m_context.settings, m_context.folders, dialogs, ports.shell(),
                                            *cxGrid1, *dxNavBar1, *cxLabel1, *m_preview, *edit, this);
    auto *items = new ItemCommandsController(history, settings, m_context.folders, dialogs, ports.shell(), *cxGrid1,
                                             *dxNavBar1, *m_preview, this);
    // The item commands hold no reference to the views, copy-back or open/save controllers. They
    // emit requests, and these connections are the only place here where the two sides meet.
    connect(m_views, &ViewsController::itemMenuRequested, items, &ItemCommandsController::popUpItemMenu);
    connect(items, &ItemCommandsController::groupListChanged, m_views, &ViewsController::SaveGroupList);
    connect(items, &ItemCommandsController::copyRequested, copyBack, &CopyBackController::dxNavBar1CopyClipboardClick);
    connect(items, &ItemCommandsController::openRequested, openSave, &OpenSaveController::dxNavBar1OpenEditClick);
    // The function's result tells the controller whether the picture was stored as an item.
    new AddImageController(
        dialogs, *dxNavBar1, *m_preview, *copyBack,
        [this](const QImage &picture) { return StoreImageItem(m_context, picture, ItemOrigin{}); }, this);
    new ExportController(*cxGrid1, *dxNavBar1, dialogs, *this, this);
    new GalleryController(m_context.folders, *dxNavBar1, *m_preview, *this, *cxSplitter1, this);
    m_quick = new QuickAccessController(history, settings, m_context.icons, ports.hotKey(), ports.keys(),
                                        ports.alerts(), *cxGrid1, *m_views, *copyBack, *m_preview, this);
    // Changes from the preview and from the item commands both end in listsChanged. The quick
    // access controller has a signal of the same name, which is joined to the sidebar further
    // down.
    connect(m_preview, &PreviewController::quickListsChanged, m_quick, &QuickAccessController::listsChanged);
    connect(items, &ItemCommandsController::quickListsChanged, m_quick, &QuickAccessController::listsChanged);
    auto *clock = new SystemClock(this);
    // One signal is passed on as another, so users of the clock learn that the system time was set
    // without knowing the watch. The watch is a child of the clock and goes with it.
    connect(new WallClockWatch(clock), &WallClockWatch::clockSet, clock, &Clock::jumped);
    // The reminder controller asks for a time through this function and so does not depend on the
    // dialog. Dialog and controller use the same clock and therefore agree on what "now" is.
    auto *reminders = new ReminderController(
        history, m_context.icons, *clock, ports.notifications(),
        [this, clock](const QDateTime &proposed) -> std::optional<QDateTime> {
            TfrmReminder frmReminder(
                proposed, [clock] { return clock->now(); }, this);
            // exec blocks until the dialog closes. Cancelling gives an empty optional, which is
            // distinct from any chosen time; when() is read before the dialog on the stack is
            // destroyed.
            return frmReminder.exec() == QDialog::Accepted ? std::optional(frmReminder.when()) : std::nullopt;
        },
        this);
    connect(m_preview, &PreviewController::reminderToggleRequested, reminders, &ReminderController::umToggleReminder);
    // Queued, unlike the preview's connection above: the slot runs from the event loop after the
    // item command has returned, so a reminder dialog does not open in the middle of it.
    connect(items, &ItemCommandsController::reminderToggleRequested, reminders, &ReminderController::umToggleReminder,
            Qt::QueuedConnection);
    auto *calendar =
        new CalendarController(history, m_context.icons, settings, m_context.folders, dialogs, ports.shell(), *cxGrid1,
                               *dxNavBar1, *m_views, *cxSplitter1, *centralWidget(), this);
    // The calendar's copy and delete requests run the same handlers as the main window's commands,
    // so their rules stay in one place.
    connect(calendar, &CalendarController::copyRequested, copyBack, &CopyBackController::dxNavBar1CopyClipboardClick);
    connect(calendar, &CalendarController::deleteRequested, items, &ItemCommandsController::dxNavBar1DeleteClick);
    auto *detached = new DetachedPreviewController(m_context, *dxNavBar1, *pnlPreview, *m_preview, this);
    // Takes the quick lists from m_quick and references to five controllers, so it can only be
    // made after all of them.
    auto *sidebar = new SidebarController(history, settings, m_context.icons, ports.desktop(), m_quick->quickLists(),
                                          {*m_views, *edit, *copyBack, *openSave, *detached}, this);
    connect(m_quick, &QuickAccessController::quickListsChanged, sidebar, &SidebarController::RefreshQuickLists);
    // The cast is unchecked and holds because buildLayout puts a RibbonBar into dxRibbon1.
    m_tray = new TrayController(settings, ports.desktop(), ports.shell(), *this, *cbActive,
                                *static_cast<RibbonBar *>(dxRibbon1)->applicationButton(), this);
    connect(m_tray, &TrayController::settingsRequested, this, [this] { ApplySettings(m_context, this); });
    // The window shows itself in the language chosen once the settings are loaded, and after a change.
    connect(&settings, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        // Other settings changes arrive here too; only one that includes the language makes the
        // window translate its texts again.
        if (changes.contains(Preferences::Language))
            TranslateForm(*this);
    });
}

void TfrmMain::SetAero(bool on)
{
    // The compositing manager is asked only when the effect is wanted, and only at this moment; if
    // one starts or stops later, the opacity stays until the next call. Off, or without a manager,
    // the window is fully opaque at 1.0; otherwise 0.94 lets 6 percent of the background through.
    setWindowOpacity(on && m_context.ports.desktop().compositing() ? kGlassOpacity : 1.0);
}
