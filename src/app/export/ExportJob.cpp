/*
 * Writes the table on the worker thread, counting rows and checking the stop flag through one
 * callback.
 */
#include "ExportJob.h"

#include "files/StorageError.h"

ExportJob::ExportJob(ExportTable table, ExportTarget target, QObject *parent)
    : QThread(parent),
      m_table(std::move(table)),
      m_target(std::move(target))
{
}

ExportJob::~ExportJob()
{
    // The thread uses the members, so it has to end before they are destroyed.
    stop();
    wait();
}

void ExportJob::run()
{
    try {
        const bool written = ExportTableToFile(m_table, m_target, [this](qsizetype rows) {
            m_rowsWritten = rows;
            return !m_stopWanted;
        });
        m_outcome = written ? Outcome::Written : Outcome::Stopped;
    } catch (const StorageError &error) {
        // The error is kept as text for the window's thread to read after the finish.
        m_outcome = Outcome::Failed;
        m_error = error.message();
    }
}
