#pragma once

#include "views/calendar/TfrmCalendar.h"

#include <QObject>
#include <QPointer>

class ContentTypeIcons;
class Dialogs;
class History;
class ItemGrid;
class NavigationBar;
class QPoint;
class SettingsStore;
class ShellPort;
class ViewsController;
struct DataFolders;
struct ItemRecord;

// The Logbook view: the calendar laid over the grid and the preview while it is chosen, closed by
// the Default and Research views. An event selected in it is the grid's selection, so that the
// window's copy and delete commands act on it; its menu copies, deletes and opens.
class CalendarController : public QObject
{
    Q_OBJECT
public:
    // area: what the calendar covers; host: the window part it is laid in (an ancestor of area).
    CalendarController(History &history, const ContentTypeIcons &icons, const SettingsStore &settings,
                       const DataFolders &folders, Dialogs &dialogs, ShellPort &shell, ItemGrid &grid,
                       NavigationBar &bar, ViewsController &views, QWidget &area, QWidget &host,
                       QObject *parent = nullptr);

    void dxNavBar1LogbookClick();
    void closeCalendar();
    TfrmCalendar *calendar() const { return frmCal; }

signals:
    // The window's copy and delete commands, on the grid's selection.
    void copyRequested();
    void deleteRequested();

private:
    void sCalendarEventSelectionChanged(const QList<qint32> &ids);
    // Posted for one selected event: its item becomes the grid's selection.
    void umMyMessage(qint32 id);
    void sCalendarEventPopupMenuPopup(const QPoint &globalPosition);
    void OpenFileFolder1Click();
    // The item of the selected event; none when no event is selected.
    const ItemRecord *selectedItem() const;

    History &m_history;
    const ContentTypeIcons &m_icons;
    const SettingsStore &m_settings;
    const DataFolders &m_folders;
    Dialogs &m_dialogs;
    ShellPort &m_shell;
    ItemGrid &m_grid;
    NavigationBar &m_bar;
    ViewsController &m_views;
    QWidget &m_area;
    QWidget &m_host;
    QPointer<TfrmCalendar> frmCal;
};
