#pragma once

#include "platform/FileChangePort.h"

// Records the watches asked for; the test sends the changes and says whether a start succeeds.
class FakeFileChanges : public FileChangePort
{
public:
    QList<WatchedFolders> started;
    int stops = 0;
    bool refuses = false;
    QStringList drives;

    bool start(const WatchedFolders &folders) override
    {
        started << folders;
        return !refuses;
    }
    void stop() override { ++stops; }
    QStringList fixedDriveRoots() override { return drives; }
};
