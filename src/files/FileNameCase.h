#pragma once

#include <QtGlobal>

// How the file system compares names: "Readme.txt" and "README.txt" are two files on Linux,
// one file on Windows and (by default) on macOS.
constexpr Qt::CaseSensitivity FileNameCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}
