#pragma once

#include <QString>

// The executable's file name of one process from /proc, or the kernel's short name when the
// executable cannot be read (another user's process); empty when the process is gone.
QString ProcessExecutableName(qint64 processId);
