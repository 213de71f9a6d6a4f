// The main window's regions: ribbon line, left panel ("Last copied:" box and navigation bar),
// grid area and preview area with the splitter between them.
#include "LastCopiedBox.h"
#include "RibbonBar.h"
#include "SplitKeeper.h"
#include "TfrmMain.h"
#include "app/items/AddImageController.h"
#include "app/items/ItemCommandsController.h"
#include "app/items/OpenSaveController.h"
#include "app/paste/CopyBackController.h"
#include "paste/CopyBack.h"
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "app/quick/QuickAccessController.h"
#include "app/views/ViewsController.h"
#include "capture/ImageCapture.h"
#include "capture/ItemAdmission.h"
#include "core/SettingKeys.h"
#include "core/AppContext.h"
#include "core/Texts.h"
#include "platform/DesktopPort.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/SearchBox.h"
#include "views/TableView.h"
#include "views/model/ItemTableModel.h"
#include "views/preview/PreviewPane.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Neither the grid nor the preview may vanish behind the splitter's handle, however narrow the
// window or wide the stored grid.
constexpr int kLeastPaneExtent = 160;
// Less than 178 pixels: the left panel with the "Last copied:" box and the navigation bar.
constexpr int kLeftPanelMaxWidth = 177;
// Enough to show the desktop through the window without making the text hard to read.
constexpr qreal kGlassOpacity = 0.94;
constexpr int kSplitterRestMs = 300;

} // namespace

void TfrmMain::buildLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *ribbon = new RibbonBar(central);
    dxRibbon1 = ribbon;
    cbActive = ribbon->captureSwitch();
    cxLabel1 = ribbon->statusLabel();
    column->addWidget(ribbon);

    auto *body = new QSplitter(Qt::Horizontal, central);
    body->setObjectName(QStringLiteral("splitterLeftPanel"));
    column->addWidget(body, 1);

    auto *left = new QWidget(body);
    left->setObjectName(QStringLiteral("pnlLeft"));
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(6, 6, 6, 6);
    leftColumn->addWidget(new QLabel(TranslateText(QStringLiteral("Last copied:")), left));
    lvSelected = new LastCopiedBox(left);
    leftColumn->addWidget(lvSelected);
    dxNavBar1 = new NavigationBar(left);
    beFilter = new SearchBox;
    dxNavBar1->dxNavBar1Group3->addWidget(beFilter);
    leftColumn->addWidget(dxNavBar1, 1);
    body->addWidget(left);

    cxSplitter1 = new QSplitter(Qt::Horizontal, body);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    pnlGrid = new QWidget(cxSplitter1);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    auto *gridColumn = new QVBoxLayout(pnlGrid);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    m_model = new ItemTableModel(m_context.history, m_context.icons, this);
    m_model->setEditor([this](int row, const ItemRecord &record) { m_context.history.update(row, record); });
    cxGrid1 = new ItemGrid(*m_model, pnlGrid);
    cxGrid1DBTableView1 = cxGrid1->tableView();
    gridColumn->addWidget(cxGrid1);
    cxSplitter1->addWidget(pnlGrid);
    pnlPreview = new PreviewPane(m_context, cxSplitter1);
    cxSplitter1->addWidget(pnlPreview);
    m_gridSize = new SplitKeeper(cxSplitter1, kLeastPaneExtent);
    // The focused record is the item table's current row, as for a data-aware grid: before any
    // controller follows the focus.
    connect(cxGrid1, &ItemGrid::focusedItemChanged, &m_context.history, &History::setCurrentRow);
    m_preview = new PreviewController(m_context.history, m_context.ports.dialogs(), *cxGrid1, *dxNavBar1, *pnlPreview,
                                      *cxLabel1, this);
    m_edit = new EditController(m_context.history, m_context.ports.clipboard(), m_context.ports.dialogs(), *cxGrid1,
                                *dxNavBar1, *pnlPreview, *cxLabel1, *m_preview, this);
    m_copyBack = new CopyBackController(
        m_context.history, m_context.ports.dialogs(), *cxGrid1, *dxNavBar1, *pnlPreview, *lvSelected, *m_preview,
        [this](const ItemRecord &item, PreviewContent &shown, bool directPaste) {
            return CopyItemBack(m_context, item, shown, directPaste);
        },
        this);
    m_views = new ViewsController(m_context.history, m_context.settingsStore, m_context.folders,
                                  m_context.ports.dialogs(), *cxGrid1, *dxNavBar1, *beFilter, *cxLabel1, *m_preview,
                                  *m_edit, this);
    m_openSave = new OpenSaveController(m_context.history, m_context.settings, m_context.folders,
                                        m_context.ports.dialogs(), m_context.ports.shell(), *cxGrid1, *dxNavBar1,
                                        *cxLabel1, *m_preview, *m_edit, this);
    m_items = new ItemCommandsController(m_context.history, m_context.settingsStore, m_context.folders,
                                         m_context.ports.dialogs(), m_context.ports.shell(), *cxGrid1, *dxNavBar1,
                                         *m_preview, this);
    connect(m_views, &ViewsController::itemMenuRequested, m_items, &ItemCommandsController::popUpItemMenu);
    connect(m_items, &ItemCommandsController::groupListChanged, m_views, &ViewsController::SaveGroupList);
    connect(m_items, &ItemCommandsController::copyRequested, m_copyBack, &CopyBackController::dxNavBar1CopyClipboardClick);
    connect(m_items, &ItemCommandsController::openRequested, m_openSave, &OpenSaveController::dxNavBar1OpenEditClick);
    m_quick = new QuickAccessController(m_context.history, m_context.settingsStore, m_context.icons,
                                        m_context.ports.hotKey(), m_context.ports.keys(), m_context.ports.alerts(),
                                        *cxGrid1, *m_views, *m_copyBack, *m_preview, this);
    connect(m_preview, &PreviewController::quickListsChanged, m_quick, &QuickAccessController::listsChanged);
    connect(m_items, &ItemCommandsController::quickListsChanged, m_quick, &QuickAccessController::listsChanged);
    new AddImageController(m_context.ports.dialogs(), *dxNavBar1, *m_preview, *m_copyBack,
                           [this](const QImage &picture) { return StoreImageItem(m_context, picture, ItemOrigin{}); },
                           this);
    body->addWidget(cxSplitter1);
    body->setStretchFactor(1, 1);
    body->setSizes({200, 800});

    setCentralWidget(central);
}

void TfrmMain::applyLayoutSetting()
{
    const qint64 layout = Preferences::Layout.read(m_context.settings);
    // 1 puts the preview below the grid; any value but 0 makes the splitter position a height.
    if (layout == 1)
        cxSplitter1->setOrientation(Qt::Vertical);
    const bool byHeight = layout != 0;
    const bool vertical = cxSplitter1->orientation() == Qt::Vertical;
    for (QWidget *pane : {pnlGrid, static_cast<QWidget *>(pnlPreview)}) {
        pane->setMinimumWidth(vertical ? 0 : kLeastPaneExtent);
        pane->setMinimumHeight(vertical ? kLeastPaneExtent : 0);
    }
    const auto &gridSize = byHeight ? Preferences::MainSplitterVertical : Preferences::MainSplitterHorizontal;
    // The grid keeps its size as the window changes; the preview takes the rest.
    cxSplitter1->setStretchFactor(0, 0);
    cxSplitter1->setStretchFactor(1, 1);
    // A height given to a grid beside the preview has nothing to size.
    m_gridSize->setWanted(vertical == byHeight ? int(gridSize.read(m_context.settings)) : -1);
    if (vertical == byHeight) {
        connect(cxSplitter1, &QSplitter::splitterMoved, this, [this, &gridSize] {
            gridSize.write(m_context.settings, cxSplitter1->sizes().constFirst());
            m_context.saveSettings();
        });
    }
}

void TfrmMain::SetAero(bool on)
{
    setWindowOpacity(on && m_context.ports.desktop().compositing() ? kGlassOpacity : 1.0);
}

void TfrmMain::connectSplitters()
{
    // A drag moves the splitter many times: the position is stored once it rests.
    auto *moved = new QTimer(this);
    moved->setSingleShot(true);
    moved->setInterval(kSplitterRestMs);
    connect(moved, &QTimer::timeout, this, &TfrmMain::cxSplitter1Moved);
    connect(cxSplitter1, &QSplitter::splitterMoved, moved, qOverload<>(&QTimer::start));
    if (auto *left = findChild<QWidget *>(QStringLiteral("pnlLeft")))
        left->setMaximumWidth(kLeftPanelMaxWidth);
}

void TfrmMain::cxSplitter1Moved()
{
    if (Preferences::Layout.read(m_context.settings) != 0)
        Preferences::MainSplitterVertical.write(m_context.settings, pnlGrid->height());
    else
        Preferences::MainSplitterHorizontal.write(m_context.settings, pnlGrid->width());
    m_context.saveSettings();
}
