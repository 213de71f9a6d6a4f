#include "ProcessMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

qint64 ProcessStatusBytes(std::string_view key)
{
    return ProcessStatusBytesOf(getpid(), key);
}

qint64 ProcessStatusBytesOf(qint64 pid, std::string_view key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // "VmHWM:	  123456 kB"
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':')
            return std::stoll(line.substr(key.size() + 1)) * 1024;
    }
    return -1;
}

double PageFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}
