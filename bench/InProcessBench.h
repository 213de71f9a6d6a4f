#pragma once

#include <QCommandLineOption>

#include <functional>

// In-process benchmarks draw on the offscreen platform unless QT_QPA_PLATFORM names another.
void UseOffscreenPlatformUnlessSet();

// "--name n": a count with its default.
QCommandLineOption CountOption(const char *name, const char *description, int defaultValue);

// Runs the benchmark; a storage failure ends it with its message and exit code 1.
int RunReportingStorageErrors(const std::function<void()> &run);
