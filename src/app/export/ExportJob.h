#pragma once

#include "formats/export/ExportFile.h"

#include <QThread>

#include <atomic>

// One export on a thread of its own. It takes its table along, so the history may change in the
// window meanwhile.
class ExportJob : public QThread
{
    Q_OBJECT
public:
    enum class Outcome { Written, Stopped, Failed };

    ExportJob(ExportTable table, ExportTarget target, QObject *parent = nullptr);
    ~ExportJob() override;

    qsizetype rowCount() const { return qsizetype(m_table.rows.size()); }
    qsizetype rowsWritten() const { return m_rowsWritten; }
    // Asks the export to end as soon as it can, leaving no file behind.
    void stop() { m_stopWanted = true; }
    // Once finished.
    Outcome outcome() const { return m_outcome; }
    QString error() const { return m_error; }

protected:
    void run() override;

private:
    const ExportTable m_table;
    const ExportTarget m_target;
    std::atomic<qsizetype> m_rowsWritten = 0;
    std::atomic<bool> m_stopWanted = false;
    Outcome m_outcome = Outcome::Failed;
    QString m_error;
};
