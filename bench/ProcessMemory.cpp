/*
 * Reads memory figures from the kB lines of /proc files and page faults from getrusage.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

qint64 ProcessStatusBytes(std::string_view key)
{
    return ProcessStatusBytesOf(getpid(), key);
}

namespace {

// The "KEY:   123456 kB" line of a /proc file, in bytes.
qint64 kilobytesLine(const std::string &path, std::string_view key)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // The colon must follow the key directly, so "Pss" does not match "Pss_Anon:"; stoll skips
        // the padding and stops before "kB": "VmRSS:   2 kB" gives 2048.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':')
            return std::stoll(line.substr(key.size() + 1)) * 1024;
    }
    // Also reached when the file cannot be opened, as getline then fails at once.
    return -1;
}

} // namespace

qint64 ProcessStatusBytesOf(qint64 pid, std::string_view key)
{
    return kilobytesLine("/proc/" + std::to_string(pid) + "/status", key);
}

qint64 ProcessPssBytesOf(qint64 pid)
{
    return kilobytesLine("/proc/" + std::to_string(pid) + "/smaps_rollup", "Pss");
}

double PageFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}
