// The views of the item table: the view commands, the search, focusing the first record, the
// grid's own handlers, the group list and the table view's stored layout.
#include "TfrmMain.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "core/SettingKeys.h"
#include "platform/Dialogs.h"
#include "core/AppContext.h"
#include "storage/ItemTable.h"
#include "storage/ScrambledFile.h"
#include "storage/StorageError.h"
#include "storage/Texts.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/SearchBox.h"
#include "views/TableView.h"
#include "views/model/GridLayout.h"
#include "views/model/GroupNameList.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

void TfrmMain::connectViews()
{
    NavigationBar *bar = dxNavBar1;
    // The action is passed as sender to mark a choice made by the user: the two view handlers
    // store the chosen view only when they get a sender.
    connect(bar->dxNavBar1Default, &QAction::triggered, this, [this] { dxNavBar1DefaultClick(dxNavBar1->dxNavBar1Default); });
    connect(bar->dxNavBar1Research, &QAction::triggered, this, [this] { dxNavBar1ResearchClick(dxNavBar1->dxNavBar1Research); });
    connect(bar->dxNavBar1SaveLayout, &QAction::triggered, this, &TfrmMain::dxNavBar1SaveLayoutClick);
    connect(bar->dxNavBar1DefaultLayout, &QAction::triggered, this, &TfrmMain::dxNavBar1DefaultLayoutClick);
    connect(beFilter, &SearchBox::buttonClicked, this, [this](int index) { beFilterPropertiesButtonClick(beFilter, index); });

    connect(cxGrid1, &ItemGrid::filterOrGroupingChanged, m_preview, &PreviewController::FocusFirstRecord);
    connect(cxGrid1, &ItemGrid::recordDoubleClicked, this, &TfrmMain::cxGrid1DBTableView1DblClick);
    connect(cxGrid1, &ItemGrid::mousePressed, this, [this](Qt::MouseButton button, const QPoint &globalPosition) {
        cxGrid1DBTableView1MouseDown(cxGrid1, button, globalPosition);
    });
    // UM_GROUPSCHANGED is posted: the list is stored after the edit is done.
    connect(&cxGrid1->groupNames(), &GroupNameList::editorValueTaken, this, &TfrmMain::SaveGroupList, Qt::QueuedConnection);
}

// The tag keeps the state of the whole group as 1 or 0, so other code can ask whether its links
// are on without looking at each action.
void TfrmMain::SetGroupLinksEnabled(NavBarGroup *group, bool enabled)
{
    for (QAction *link : group->links())
        link->setEnabled(enabled);
    group->setTag(enabled ? 1 : 0);
}

// Switches to the card view. The links are set before the early return, so a call while the cards
// are already active still puts them right. The two layout links go off because only the table
// view has a layout to store.
void TfrmMain::dxNavBar1DefaultClick(QObject *sender)
{
    SetGroupLinksEnabled(dxNavBar1->dxNavBar1Group1, true);
    dxNavBar1->dxNavBar1SaveLayout->setEnabled(false);
    dxNavBar1->dxNavBar1DefaultLayout->setEnabled(false);
    dxNavBar1->dxNavBar1ExporToExcel->setEnabled(true);
    if (cxGrid1->activeLevel() == ItemGrid::Level::Card)
        return;
    // ActiveLevel holds 2 for the cards and 1 for the table. A null sender changes the view
    // without touching the stored choice.
    if (sender) {
        Preferences::ActiveLevel.write(m_context.settings, 2);
        m_context.saveSettings();
    }
    cxGrid1->activateLevel(ItemGrid::Level::Card);
    if (cxGrid1->hasRows()) {
        cxGrid1->focusFirstRow();
        m_preview->RefreshPreview();
    }
}

void TfrmMain::dxNavBar1ResearchClick(QObject *sender)
{
    SetGroupLinksEnabled(dxNavBar1->dxNavBar1Group1, true);
    dxNavBar1->dxNavBar1ExporToExcel->setEnabled(true);
    // Only a user's click on the already active table stops here. A call with a null sender goes
    // on even then, so it still enables the layout links, focuses the first row and refreshes the
    // preview.
    if (sender && cxGrid1->activeLevel() == ItemGrid::Level::Table)
        return;
    if (sender) {
        Preferences::ActiveLevel.write(m_context.settings, 1);
        m_context.saveSettings();
    }
    dxNavBar1->dxNavBar1SaveLayout->setEnabled(true);
    dxNavBar1->dxNavBar1DefaultLayout->setEnabled(true);
    cxGrid1->activateLevel(ItemGrid::Level::Table);
    if (cxGrid1->hasRows()) {
        cxGrid1->focusFirstRow();
        m_preview->RefreshPreview();
    }
}

void TfrmMain::dxNavBar1SaveLayoutClick()
{
    if (cxGrid1->activeLevel() != ItemGrid::Level::Table)
        return;
    try {
        // SaveGridLayout throws when it fails, so the label reports success only after the layout
        // has been written.
        SaveGridLayout();
        cxLabel1->setText(TranslateText(QStringLiteral("Data layout was saved")));
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
}

// The default layout has to be applied before it is stored, because SaveGridLayout writes whatever
// layout the table has at that moment. If storing fails, the error is shown and the default stays
// on screen.
void TfrmMain::dxNavBar1DefaultLayoutClick()
{
    cxGrid1DBTableView1->applyLayout(ReadGridLayout(OriginalLayout));
    m_preview->FocusFirstRecord();
    try {
        SaveGridLayout();
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
}

// StorageError is left to the callers, which show it. LoadGridLayout reads the same file back by
// the reverse steps, so a change of format here needs the matching change there.
void TfrmMain::SaveGridLayout()
{
    SaveScrambledBytes(m_context.folders.layoutFile(), WriteGridLayout(cxGrid1DBTableView1->currentLayout()));
}

void TfrmMain::LoadGridLayout()
{
    const QString file = m_context.folders.layoutFile();
    // A missing file is no error: the table keeps the layout it has, and no message appears.
    if (!QFileInfo::exists(file))
        return;
    try {
        cxGrid1DBTableView1->applyLayout(ReadGridLayout(LoadScrambledBytes(file)));
    } catch (const StorageError &) {
        // The program starts all the same, with the layout as designed.
        m_context.ports.dialogs().showError(
            TranslateText(QStringLiteral("The saved data layout could not be read, the default layout is used")));
    }
}

// Button 1 clears the search and any other index runs it, unless the box holds only blanks, which
// clears it too. Trimming serves that test alone: " ab " is searched with its blanks. Both ways
// forget the shown row before FocusFirstRecord is called.
void TfrmMain::beFilterPropertiesButtonClick(QObject *, int buttonIndex)
{
    const QString text = beFilter->text();
    if (buttonIndex == 1 || text.trimmed().isEmpty()) {
        cxGrid1->clearSearch();
        m_preview->forgetShownRow();
        beFilter->clear();
    } else {
        cxGrid1->applySearch(text);
        m_preview->forgetShownRow();
    }
    m_preview->FocusFirstRecord();
}

void TfrmMain::SaveGroupList()
{
    Preferences::Groups.write(m_context.settings, cxGrid1->groupNames().names());
    m_context.saveSettings();
}

void TfrmMain::cxGrid1DBTableView1DblClick()
{
    // 0 copies the item and 1 opens it; with any other value a double click does nothing here.
    const qint64 option = Preferences::DoubleClickOption.read(m_context.settings);
    if (option == 0)
        m_copyBack->dxNavBar1CopyClipboardClick();
    else if (option == 1)
        OpenContent();
}

// A null sender means that no press took place: the preview is emptied, edit mode is left alone
// and no menu opens.
void TfrmMain::cxGrid1DBTableView1MouseDown(QObject *sender, Qt::MouseButton button, const QPoint &globalPosition)
{
    cxLabel1->clear();
    // A press in the grid drops what was typed into the preview.
    if (sender)
        m_edit->leaveEditMode();
    const GridHit hit = cxGrid1->hitTest(globalPosition);
    if (!sender || hit.onGroupRow) {
        m_preview->showNothing();
    } else if (cxGrid1->activeLevel() == ItemGrid::Level::Card && hit.onRecord) {
        // The card view has no cell click of its own.
        m_preview->cxGrid1DBTableView1CellClick(hit.cell);
    }
    // The menu comes last, after edit mode has been left and, in the card view, the pressed record
    // has been handed to the preview.
    if (sender && button == Qt::RightButton)
        popUpItemMenu(globalPosition);
}
