#pragma once

#include <QtGlobal>

#include <string_view>

// A figure of /proc/PID/status in bytes, e.g. "VmRSS" (resident now) or "VmHWM" (resident at
// its peak); -1 when the process or the figure is gone.
qint64 ProcessStatusBytesOf(qint64 pid, std::string_view key);
// The same for this process.
qint64 ProcessStatusBytes(std::string_view key);

// Proportional set size of a process (Pss of /proc/PID/smaps_rollup) in bytes: its private
// memory plus its share of what it maps together with others; -1 when the process is gone.
qint64 ProcessPssBytesOf(qint64 pid);

// Page faults of this process so far, minor and major.
double PageFaultsSoFar();
