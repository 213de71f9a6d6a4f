/*
 * Helpers around a benchmark's main: the platform choice, which must come before the application
 * object that reads it, count options, and turning a StorageError into exit code 1.
 */
#include "InProcessBench.h"

#include "files/StorageError.h"

#include <cstdio>

void UseOffscreenPlatformUnlessSet()
{
    // An empty value counts as unset and is replaced too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QCommandLineOption CountOption(const char *name, const char *description, int defaultValue)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description), QStringLiteral("n"),
                              QString::number(defaultValue));
}

int RunReportingStorageErrors(const std::function<void()> &run)
{
    try {
        run();
    } catch (const StorageError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
