#pragma once

#include "platform/DesktopPort.h"

// The running processes from /proc: each named by the file name of its executable, or by the
// kernel's short name when the executable cannot be read (another user's process).
std::optional<QList<DesktopPort::Process>> ListProcesses();

// The executable's file name of one process; empty when the process is gone.
QString ProcessExecutableName(qint64 processId);
