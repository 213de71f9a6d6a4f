#pragma once

#include <QtGlobal>
#include <string_view>

// A figure of /proc/self/status in bytes, e.g. "VmRSS" (resident now) or "VmHWM" (resident at
// its peak); -1 when the system does not give it.
qint64 ProcessStatusBytes(std::string_view key);

// Page faults of this process so far, minor and major.
double PageFaultsSoFar();
