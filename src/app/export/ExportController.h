#pragma once

#include <QObject>
#include <QPointer>

class Dialogs;
class ExportJob;
class ItemGrid;
class NavigationBar;
class QProgressDialog;
class QWidget;

// "Export to Excel": the grid's active view, every row that passes its search and filters, to an
// .xlsx or .xls workbook or a text file, written off the window's thread; a large one shows its
// progress with a Cancel.
class ExportController : public QObject
{
    Q_OBJECT
public:
    // window: the progress pop-up's parent.
    ExportController(ItemGrid &grid, NavigationBar &bar, Dialogs &dialogs, QWidget &window, QObject *parent = nullptr);

    void dxNavBar1ExporToExcelClick();
    bool isExporting() const { return m_job != nullptr; }

signals:
    // An export ended: written, stopped or failed, and the user told.
    void exportFinished();

private:
    void showProgress();
    void finishExport();

    ItemGrid &m_grid;
    Dialogs &m_dialogs;
    QWidget &m_window;
    ExportJob *m_job = nullptr;
    QPointer<QProgressDialog> m_progress;
};
