/*
 * Runs one export at a time: asks for a file, takes a table from the grid in the window's thread,
 * then hands it to an ExportJob that writes it on its own thread. While the job runs, a timer
 * carries its row count to the progress pop-up, and Cancel sets the job's stop flag. The job's
 * finished signal leads back to the window's thread, where the pop-up and job are released and the
 * result is told. A non-null m_job means an export is under way.
 */
#include "ExportController.h"

#include "ExportJob.h"

#include "core/Texts.h"
#include "platform/Dialogs.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/model/ViewExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

namespace {

// The pop-up shows only for exports that last longer than this.
constexpr int kProgressDelayMs = 500;
// The job just updates a counter; the pop-up reads it about ten times a second.
constexpr int kProgressIntervalMs = 100;

} // namespace

ExportController::ExportController(ItemGrid &grid, NavigationBar &bar, Dialogs &dialogs, QWidget &window,
                                   QObject *parent)
    : QObject(parent),
      m_grid(grid),
      m_dialogs(dialogs),
      m_window(window)
{
    setObjectName(QStringLiteral("exportController"));
    connect(bar.dxNavBar1ExporToExcel, &QAction::triggered, this, &ExportController::dxNavBar1ExporToExcelClick);
}

void ExportController::dxNavBar1ExporToExcelClick()
{
    if (m_job)
        return;
    const QString chosen =
        m_dialogs.chooseTypedSaveFile(QStringLiteral("xlsx"), QStringLiteral("Excel|*.xlsx|Excel|*.xls|Text|*.txt"));
    if (chosen.isEmpty())
        return;
    const ExportTarget target = ExportTargetFor(chosen);
    // The chooser asked about the name chosen, not about the text file written in its place.
    if (target.path != chosen && QFileInfo::exists(target.path)
        && m_dialogs.askYesNo(Question(QStringLiteral("%1 already exists. Do you want to replace it"))
                                  .arg(QDir::toNativeSeparators(target.path)))
               != Dialogs::Answer::Yes)
        return;
    // Must come before the table is built on the next line, which reads the grid's model.
    m_grid.finishEditing();
    m_job = new ExportJob(ExportTableOfView(m_grid.activeModel(), m_grid.shownColumns()), target, this);
    // Connected before start, so that even a very short export is not missed.
    connect(m_job, &QThread::finished, this, &ExportController::finishExport);
    showProgress();
    m_job->start();
}

void ExportController::showProgress()
{
    m_progress = new QProgressDialog(TranslateText(QStringLiteral("Exporting...")),
                                     TranslateText(QStringLiteral("Cancel")), 0, int(m_job->rowCount()), &m_window);
    m_progress->setObjectName(QStringLiteral("exportProgress"));
    m_progress->setAccessibleName(TranslateText(QStringLiteral("Export progress")));
    m_progress->setWindowTitle(QStringLiteral("Stow.it"));
    m_progress->setWindowModality(Qt::WindowModal);
    // With automatic reset and close off, reaching the last row does not hide the pop-up;
    // finishExport removes it once the thread has ended.
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setMinimumDuration(kProgressDelayMs);
    // The job object belongs to the window's thread, so stop runs there at once and needs no event
    // loop in the worker.
    connect(m_progress, &QProgressDialog::canceled, m_job, &ExportJob::stop);
    // A child of the pop-up, so polling ends when the pop-up is deleted.
    auto *poll = new QTimer(m_progress);
    connect(poll, &QTimer::timeout, m_progress, [this] { m_progress->setValue(int(m_job->rowsWritten())); });
    poll->start(kProgressIntervalMs);
}

void ExportController::finishExport()
{
    // Goes first, since its timer reads m_job, which the next line clears.
    delete m_progress;
    ExportJob *job = std::exchange(m_job, nullptr);
    // The job is still read below; it is freed after control returns to the event loop.
    job->deleteLater();
    switch (job->outcome()) {
    case ExportJob::Outcome::Written: m_dialogs.showMessage(QStringLiteral("Export succeeded")); break;
    case ExportJob::Outcome::Failed: m_dialogs.showError(job->error()); break;
    case ExportJob::Outcome::Stopped: break;
    }
    emit exportFinished();
}
