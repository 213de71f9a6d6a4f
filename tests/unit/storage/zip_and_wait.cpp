// Zips one file as a side file under the given umask. Given a FIFO, it waits inside the zip's
// close for a writer that never comes: the archive test looks at what the write leaves on disk
// meanwhile, then kills it.
#include "core/SideFiles.h"

#include <QString>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    ::umask(mode_t(QByteArray(argv[3]).toInt(nullptr, 8)));
    ZipSideFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[1]), ArchiveTarget::New);
    return 0;
}
