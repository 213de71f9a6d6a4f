/*
 * Lays a calendar over the grid and keeps the two in step. Choosing an event posts its item id
 * back to this object, which makes that item the history's current row and the grid's focused row.
 * Copy and delete are passed on as signals, while opening is done here, from the calendar's own
 * selection. The calendar exists just while its view is chosen; the QPointer turns null when it is
 * deleted, and that null is how the other methods know it is closed.
 */
#include "CalendarController.h"

#include "app/views/ViewsController.h"
#include "commands/ItemMenuRules.h"
#include "commands/OpenItem.h"
#include "commands/SideFileSource.h"
#include "core/History.h"
#include "core/SettingsStore.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/calendar/DayView.h"
#include "views/calendar/TfrmCalendar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

CalendarController::CalendarController(History &history, const ContentTypeIcons &icons, const SettingsStore &settings,
                                       const DataFolders &folders, Dialogs &dialogs, ShellPort &shell, ItemGrid &grid,
                                       NavigationBar &bar, ViewsController &views, QWidget &area, QWidget &host,
                                       QObject *parent)
    : QObject(parent),
      m_history(history),
      m_icons(icons),
      m_settings(settings),
      m_folders(folders),
      m_dialogs(dialogs),
      m_shell(shell),
      m_grid(grid),
      m_bar(bar),
      m_views(views),
      m_area(area),
      m_host(host)
{
    setObjectName(QStringLiteral("calendarController"));
    connect(bar.dxNavBar1Logbook, &QAction::triggered, this, &CalendarController::dxNavBar1LogbookClick);
    connect(bar.dxNavBar1Default, &QAction::triggered, this, &CalendarController::closeCalendar);
    connect(bar.dxNavBar1Research, &QAction::triggered, this, &CalendarController::closeCalendar);
}

// The group links are switched off even when the calendar is already open; the rest runs once per
// calendar.
void CalendarController::dxNavBar1LogbookClick()
{
    m_views.SetGroupLinksEnabled(m_bar.dxNavBar1Group1, false);
    if (frmCal)
        return;
    // Painting of the host is held back until the calendar is built, shown and focused, so the
    // half-built state is not drawn.
    m_host.setUpdatesEnabled(false);
    frmCal = new TfrmCalendar(m_history, m_icons, m_area, &m_host);
    connect(frmCal->sCalendar, &DayView::selectionChanged, this, &CalendarController::sCalendarEventSelectionChanged);
    connect(frmCal->sCalendar, &DayView::eventMenuRequested, this, &CalendarController::sCalendarEventPopupMenuPopup);
    connect(frmCal->CopyToClipboard1, &QAction::triggered, this, &CalendarController::copyRequested);
    connect(frmCal->DeleteSelected1, &QAction::triggered, this, &CalendarController::deleteRequested);
    connect(frmCal->OpenFileFolder1, &QAction::triggered, this, &CalendarController::OpenFileFolder1Click);
    frmCal->show();
    frmCal->sCalendar->setFocus();
    m_host.setUpdatesEnabled(true);
    m_bar.dxNavBar1SaveLayout->setEnabled(false);
    m_bar.dxNavBar1DefaultLayout->setEnabled(false);
    m_bar.dxNavBar1ExporToExcel->setEnabled(false);
}

// Deleting a null pointer does nothing, so this may run with no calendar open.
void CalendarController::closeCalendar()
{
    delete frmCal;
}

// For ids {7, 9} the calendar is set back to {7} and no item is posted from this pass; for {7}
// alone, item 7 is posted.
void CalendarController::sCalendarEventSelectionChanged(const QList<qint32> &ids)
{
    m_bar.dxNavBar1CopyClipboard->setEnabled(!ids.isEmpty());
    m_bar.dxNavBar1Delete->setEnabled(!ids.isEmpty());
    if (ids.size() > 1) {
        // Only one event at a time: the first one selected stays.
        frmCal->sCalendar->setSelectedIds({ids.constFirst()});
    } else if (ids.size() == 1) {
        const qint32 id = ids.constFirst();
        // Queued, so the grid changes after the calendar has finished handling its selection. The
        // id is captured by value because the list belongs to the caller.
        QMetaObject::invokeMethod(
            this, [this, id] { umMyMessage(id); }, Qt::QueuedConnection);
    }
}

void CalendarController::umMyMessage(qint32 id)
{
    // Looked up by id when the message arrives: an item gone from the history by then gives a
    // negative row and the grid is left alone.
    const int row = m_history.items().rowOfId(id);
    if (row < 0)
        return;
    m_history.setCurrentRow(row);
    m_grid.activeView()->clearSelection();
    m_grid.focusItemRow(row);
}

// Null when the calendar is closed, no event is selected or the id is no longer in the history.
// The pointer leads into the item table, so use it before the table changes.
const ItemRecord *CalendarController::selectedItem() const
{
    const QList<qint32> ids = frmCal ? frmCal->sCalendar->selectedIds() : QList<qint32>();
    const int row = ids.isEmpty() ? -1 : m_history.items().rowOfId(ids.constFirst());
    return row < 0 ? nullptr : &m_history.items().row(row);
}

void CalendarController::sCalendarEventPopupMenuPopup(const QPoint &globalPosition)
{
    const ItemRecord *item = selectedItem();
    const qint32 contentType = item ? item->contentType : -1;
    frmCal->OpenFileFolder1->setIcon(frmCal->picture(contentType));
    // Copy and delete follow the bar's commands, which the selection handler sets.
    frmCal->CopyToClipboard1->setEnabled(m_bar.dxNavBar1CopyClipboard->isEnabled());
    frmCal->DeleteSelected1->setEnabled(m_bar.dxNavBar1Delete->isEnabled());
    frmCal->OpenFileFolder1->setEnabled(OpensFromCalendar(contentType));
    frmCal->pmItem->popup(globalPosition);
}

void CalendarController::OpenFileFolder1Click()
{
    const ItemRecord *item = selectedItem();
    if (!item)
        return;
    try {
        // Passes a copy of the record, so the call does not depend on the table's row staying in
        // place.
        OpenItemOutside(m_shell, SideFileSourceOf(m_history, m_folders, m_settings.document()), ItemRecord(*item));
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
    }
}
