// The links of the navigation bar and the grid handlers whose commands belong to features that
// are not built yet. Each routine is where its feature starts; until then it does nothing.
#include "TfrmMain.h"
#include "views/NavigationBar.h"

#include <QAction>

void TfrmMain::connectLaterCommands()
{
    const std::pair<QAction *, void (TfrmMain::*)()> links[] = {
        {dxNavBar1->dxNavBar1Delete, &TfrmMain::dxNavBar1DeleteClick},
        {dxNavBar1->dxNavBar1OpenEdit, &TfrmMain::dxNavBar1OpenEditClick},
        {dxNavBar1->dxNavBar1AddText, &TfrmMain::dxNavBar1AddTextClick},
        {dxNavBar1->dxNavBar1AddImage, &TfrmMain::dxNavBar1AddImageClick},
        {dxNavBar1->dxNavBar1SaveItem, &TfrmMain::dxNavBar1SaveItemClick},
        {dxNavBar1->dxNavBar1Detach, &TfrmMain::dxNavBar1DetachClick},
        {dxNavBar1->dxNavBar1Logbook, &TfrmMain::dxNavBar1LogbookClick},
        {dxNavBar1->dxNavBar1Wizard, &TfrmMain::dxNavBar1WizardClick},
        {dxNavBar1->dxNavBar1Images, &TfrmMain::dxNavBar1ImagesClick},
        {dxNavBar1->dxNavBar1ExporToExcel, &TfrmMain::dxNavBar1ExporToExcelClick},
    };
    for (const auto &[link, command] : links)
        connect(link, &QAction::triggered, this, command);
}

// Deleting items.
void TfrmMain::dxNavBar1DeleteClick() {}
// Opening and editing an item.
void TfrmMain::dxNavBar1OpenEditClick() {}
void TfrmMain::OpenContent() {}
// Adding items by hand.
void TfrmMain::dxNavBar1AddTextClick() {}
void TfrmMain::dxNavBar1AddImageClick() {}
// Saving an item.
void TfrmMain::dxNavBar1SaveItemClick() {}
// The detached preview.
void TfrmMain::dxNavBar1DetachClick() {}
// The calendar, the welcome panel, the image gallery and the export.
void TfrmMain::dxNavBar1LogbookClick() {}
void TfrmMain::dxNavBar1WizardClick() {}
void TfrmMain::dxNavBar1ImagesClick() {}
void TfrmMain::dxNavBar1ExporToExcelClick() {}
// The item menu of marking items.
void TfrmMain::popUpItemMenu(const QPoint &) {}
