/*
 * Replaces this process with a copy of itself run under the X script, using an environment marker
 * to tell the second pass from the first.
 */
#include "PrivateDisplay.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Set for the copy of this program that runs under the script.
constexpr const char *kMarker = "STOWIT_BENCH_PRIVATE_X";

[[noreturn]] void fail(const char *what)
{
    std::perror(what);
    std::exit(1);
}

} // namespace

void EnsurePrivateDisplay(int argc, char *argv[])
{
    if (const char *value = std::getenv(kMarker); value && std::strcmp(value, "1") == 0)
        return;
    // Zero-filled and read one byte short, since readlink adds no terminator.
    char self[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) < 0)
        fail("/proc/self/exe");
    ::setenv(kMarker, "1", 1);
    std::vector<char *> args{const_cast<char *>(STOWIT_RUN_UNDER_X), self};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    // execv needs a null-terminated list, and returns only on failure.
    args.push_back(nullptr);
    ::execv(STOWIT_RUN_UNDER_X, args.data());
    fail(STOWIT_RUN_UNDER_X);
}
