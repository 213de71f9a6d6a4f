// The main window's regions: ribbon line, left panel ("Last copied:" box and navigation bar),
// grid area and preview area with the splitter between them.
#include "RibbonBar.h"
#include "TfrmMain.h"
#include "storage/AppContext.h"
#include "storage/Texts.h"
#include "views/ItemTableModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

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
    lvSelected = new QListWidget(left);
    lvSelected->setObjectName(QStringLiteral("lvSelected"));
    lvSelected->setIconSize(QSize(24, 24));
    lvSelected->setFixedHeight(40);
    leftColumn->addWidget(lvSelected);
    dxNavBar1 = new QWidget(left);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    leftColumn->addWidget(dxNavBar1, 1);
    body->addWidget(left);

    cxSplitter1 = new QSplitter(Qt::Horizontal, body);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    pnlGrid = new QWidget(cxSplitter1);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    auto *gridColumn = new QVBoxLayout(pnlGrid);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new QStackedWidget(pnlGrid);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_model = new ItemTableModel(m_context.items, m_context.icons, this);
    cxGrid1DBTableView1->setModel(m_model);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(28);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->setIconSize(QSize(24, 24));
    cxGrid1->addWidget(cxGrid1DBTableView1);
    gridColumn->addWidget(cxGrid1);
    cxSplitter1->addWidget(pnlGrid);
    pnlPreview = new QWidget(cxSplitter1);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    cxSplitter1->addWidget(pnlPreview);
    body->addWidget(cxSplitter1);
    body->setStretchFactor(1, 1);
    body->setSizes({200, 800});

    setCentralWidget(central);
}

void TfrmMain::applyLayoutSetting()
{
    const qint64 layout = m_context.settings.generalInt(QStringLiteral("Layout"), 0);
    // 1 puts the preview below the grid; any value but 0 makes the splitter position a height.
    if (layout == 1)
        cxSplitter1->setOrientation(Qt::Vertical);
    const bool byHeight = layout != 0;
    const int gridSize = int(m_context.settings.generalInt(
        byHeight ? QStringLiteral("Main Splitter Vertical") : QStringLiteral("Main Splitter Horizontal"), 450));
    // A height given to a grid beside the preview has nothing to size.
    if ((cxSplitter1->orientation() == Qt::Vertical) == byHeight)
        cxSplitter1->setSizes({gridSize, std::max(100, 1000 - gridSize)});
}
