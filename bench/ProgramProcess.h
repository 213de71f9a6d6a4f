#pragma once

#include <QProcess>
#include <QString>

class WindowWatch;

// The program under measure, run from its program folder; killed if still running when
// destroyed, so that a failed run leaves nothing behind.
class ProgramProcess
{
public:
    ProgramProcess(const QString &executable, const QString &logFile);
    ~ProgramProcess();

    // Starts the program and waits for its main window on screen: the ms from the start to then.
    // Throws std::runtime_error, with the program's log, when it does not come.
    double startUntilShown(WindowWatch &windows, const QString &title, int timeoutMs);
    // Resident memory now (VmRSS) and at its peak so far (VmHWM), in bytes.
    qint64 residentBytes() const;
    qint64 peakResidentBytes() const;
    // Its proportional set size now (Pss): private memory plus a share of shared libraries.
    qint64 proportionalBytes() const;
    // Asks the program to end (SIGTERM), as a session end does; false if it did not end cleanly.
    bool terminate(int timeoutMs);

private:
    QString log() const;

    QProcess m_process;
    QString m_logFile;
};
