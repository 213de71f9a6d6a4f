#pragma once

#include <QObject>

class Dialogs;
class History;
class ItemGrid;
class NavigationBar;
class PreviewPane;
class QLabel;
class QTimer;
class QModelIndex;

// The preview pane follows the item the grid focuses: shown once a move ends, shown again when a
// new item is kept, cleared when no record is focused. The navigation bar's item links follow
// what is shown, and clicks on the Protected, Reminder and Favorite cells toggle them.
class PreviewController : public QObject
{
    Q_OBJECT
public:
    // status: the window's status line, cleared when nothing is shown.
    PreviewController(History &history, Dialogs &dialogs, ItemGrid &grid, NavigationBar &bar, PreviewPane &pane,
                      QLabel &status, QObject *parent = nullptr);

    // A click on a cell of either view; with no cell, the focused item is shown.
    void cxGrid1DBTableView1CellClick(const QModelIndex &cell);
    // The current item shown anew; while an edit holds the pane, nothing.
    void RefreshPreview();
    void ClearPreview();
    // The first record focused and shown (after a search, a delete, a new grouping).
    void FocusFirstRecord();
    // The history's current item focused in the grid and shown (a capture, a drop), also when it
    // was focused already: a file saved again has new content in the same row.
    void focusCurrentItem();

    // The item-table row shown; -1 when none is, or when it is to be shown again.
    int shownRow() const { return fCurrentSelectedRow; }
    void forgetShownRow() { fCurrentSelectedRow = -1; }
    // What is being typed into the pane stays until it is saved or dropped (a capture meanwhile
    // would show its item over it).
    void setHeld(bool held) { m_held = held; }
    // Nothing shown: the pane empty, the links that act on an item off.
    void showNothing();

signals:
    // UM_TOGGLEREMINDER: the reminder cell of the item with this ID was clicked.
    void reminderToggleRequested(qint32 id);
    // A favorite changed: the quick lists are to be refreshed.
    void quickListsChanged();
    // ClearPreview emptied the pane.
    void previewCleared();

private:
    void showFocusedItem();
    void toggleProtected(qint32 id);
    void toggleFavorite(int row);

    History &m_history;
    Dialogs &m_dialogs;
    ItemGrid &m_grid;
    NavigationBar &m_bar;
    PreviewPane &m_pane;
    QLabel &m_status;
    QTimer *m_followFocus;
    int fCurrentSelectedRow = -1;
    bool m_held = false;
    bool m_previewing = false;
    bool m_previewAgain = false;
};
