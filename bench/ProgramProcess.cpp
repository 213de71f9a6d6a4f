/*
 * Runs one instance of the program for measurement, with both output streams going to a log file
 * that is read back into the error text when its window does not appear. The memory figures look
 * the child up in /proc by process id, so they are meaningful only while it runs.
 */
#include "ProgramProcess.h"

#include "ProcessMemory.h"
#include "WindowWatch.h"

#include <QElapsedTimer>
#include <QFile>

#include <stdexcept>

ProgramProcess::ProgramProcess(const QString &executable, const QString &logFile)
    : m_logFile(logFile)
{
    m_process.setProgram(executable);
    m_process.setStandardOutputFile(logFile);
    // Append, so that opening the log a second time does not truncate it.
    m_process.setStandardErrorFile(logFile, QIODevice::Append);
}

ProgramProcess::~ProgramProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

double ProgramProcess::startUntilShown(WindowWatch &windows, const QString &title, int timeoutMs)
{
    // Started before the process, so that creating it is part of the figure.
    QElapsedTimer clock;
    clock.start();
    m_process.start();
    // Each of the two waits gets the full timeout, so a failing start can take up to twice
    // timeoutMs.
    if (!m_process.waitForStarted(timeoutMs))
        throw std::runtime_error("the program did not start: " + m_process.errorString().toStdString());
    if (!windows.waitForViewable(title, timeoutMs))
        throw std::runtime_error("no window \"" + title.toStdString() + "\" appeared. Program output:\n"
                                 + log().toStdString());
    return double(clock.nsecsElapsed()) / 1e6;
}

qint64 ProgramProcess::residentBytes() const
{
    return ProcessStatusBytesOf(m_process.processId(), "VmRSS");
}

qint64 ProgramProcess::peakResidentBytes() const
{
    return ProcessStatusBytesOf(m_process.processId(), "VmHWM");
}

qint64 ProgramProcess::proportionalBytes() const
{
    return ProcessPssBytesOf(m_process.processId());
}

bool ProgramProcess::terminate(int timeoutMs)
{
    m_process.terminate();
    return m_process.waitForFinished(timeoutMs) && m_process.exitStatus() == QProcess::NormalExit
           && m_process.exitCode() == 0;
}

QString ProgramProcess::log() const
{
    QFile file(m_logFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
