// The settings dialog opening, and converting a working folder of side files between the plain
// and the zipped form, beside zlib's own Deflate speed on the same bytes.
#include "BenchTiming.h"

#include "app/settings/TfrmSettings.h"
#include "core/AppContext.h"
#include "core/SideFileConversion.h"
#include "platform/fake/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <zip.h>
#include <zlib.h>

namespace {

// Text-like bytes that Deflate shrinks to about a third, as documents and sources do.
QByteArray sideFileBytes(QRandomGenerator &random, qint64 size)
{
    static const char *words[] = {"clipboard ", "history ", "item ",        "folder ", "settings ",
                                  "zip ",       "the ",     "of ",          "and ",    "value ",
                                  "\n",         "42 ",      "x = y + 1;\n", "Stow.it "};
    QByteArray bytes;
    // The last turn can overshoot by at most 20 bytes: a word of up to 11 and a number of up to 10
    // digits. The 32 spare bytes therefore avoid another allocation.
    bytes.reserve(size + 32);
    while (bytes.size() < size) {
        bytes += words[random.bounded(int(std::size(words)))];
        // About one word in eight is followed by a random number, which has no repeats for Deflate
        // to find and keeps the text from shrinking too far.
        if (random.bounded(8) == 0)
            bytes += QByteArray::number(random.generate());
    }
    // Cuts off the overshoot, so each file has exactly the size asked for.
    bytes.truncate(size);
    return bytes;
}

// libzip's Deflate as the conversion uses it (default level), into an archive in memory.
double libzipDeflateMs(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Opening the archive hands the source over to it, and zip_close() lets go of it. The extra
    // reference keeps the source alive until the zip_source_free() below.
    zip_source_keep(memory);
    zip_t *archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    QElapsedTimer clock;
    clock.start();
    // The final 0 tells libzip not to free the bytes. They stay the caller's and have to remain
    // until zip_close() has read them.
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    const zip_int64_t index = zip_file_add(archive, "entry", source, 0);
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    // libzip compresses only on closing, so the clock has to be read after this call; adding the
    // entry merely notes what is to be done.
    zip_close(archive);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    zip_source_free(memory);
    zip_error_fini(&error);
    return ms;
}

void reportOpening(AppContext &context)
{
    const Timing timing = TimeRepeated(
        20, [] {},
        [&context] {
            // Local to the timed step, so each run constructs a dialog of its own and the time
            // includes destroying it.
            TfrmSettings dialog(context, QStringLiteral("/opt/stowit/StowIt"));
            dialog.show();
            QCoreApplication::processEvents();
        });
    std::printf("open the settings dialog (shown, empty document): median %.1f ms, min %.1f, max %.1f (20 runs)\n",
                timing.median, timing.min, timing.max);
}

void reportConversion(int files, qint64 totalBytes)
{
    QTemporaryDir tmp;
    const QString working = tmp.path() + QStringLiteral("/data/");
    const QString settings = working + QStringLiteral("kvScrapbookSettings/");
    // Creates the working and settings folders above it as well.
    QDir().mkpath(settings + QStringLiteral("Temp"));
    // A fixed seed gives the same bytes each time, which keeps runs of the program comparable.
    QRandomGenerator random(16);
    // Whole bytes only: 500 MB over 1000 files gives 524,288 bytes each. A remainder is dropped,
    // which is why the megabytes below are worked out from this size and not from the total.
    const qint64 each = totalBytes / files;
    double deflateMs = 0;
    double libzipMs = 0;
    QList<SideFileConversion::Item> items;
    for (int i = 0; i < files; ++i) {
        const QByteArray bytes = sideFileBytes(random, each);
        items.append({QStringLiteral("side %1.txt").arg(i), SideKind::File});
        // Closed at the end of each turn by its destructor, so the contents are written out before
        // the conversion starts.
        QFile file(working + items.last().caption);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // zlib alone on the same bytes, in memory: what the conversion could reach at best.
        QByteArray out(int(compressBound(uLong(bytes.size()))), Qt::Uninitialized);
        // Goes in as the room available and comes back as the compressed size. compressBound()
        // gives the worst case, so the output always fits.
        uLongf outSize = uLongf(out.size());
        QElapsedTimer clock;
        clock.start();
        compress2(reinterpret_cast<Bytef *>(out.data()), &outSize, reinterpret_cast<const Bytef *>(bytes.constData()),
                  uLong(bytes.size()), Z_DEFAULT_COMPRESSION);
        deflateMs += double(clock.nsecsElapsed()) / 1e6;
        libzipMs += libzipDeflateMs(bytes);
    }
    const double megabytes = double(each * files) / (1024.0 * 1024.0);
    SideFileConversion conversion{working, settings, settings + QStringLiteral("Temp/"), items, {}};
    // Zipping comes first because the files were written plain; unzipping then works on what it
    // left. Both speeds are reckoned on the plain size.
    for (const bool toZipped : {true, false}) {
        QElapsedTimer clock;
        clock.start();
        const auto failures = conversion.run(toZipped);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        std::printf("%s %d side files, %.0f MB: %.1f s, %.1f MB/s, %lld failures\n", toZipped ? "zip" : "unzip", files,
                    megabytes, ms / 1000, megabytes / (ms / 1000), static_cast<long long>(failures.size()));
    }
    std::printf("in memory on the same bytes: libzip Deflate level 6 %.1f MB/s, zlib level 6 %.1f MB/s\n",
                megabytes / (libzipMs / 1000), megabytes / (deflateMs / 1000));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::printf("build: %s\n", STOWIT_BUILD_TYPE);
    QTemporaryDir tmp;
    ScriptedDialogs dialogs;
    AppContext context(dialogs);
    context.folders = DataFolders::forExecutableFolder(tmp.path());
    QDir().mkpath(context.folders.temp);
    reportOpening(context);
    const QStringList args = app.arguments();
    // Optional arguments: the number of files, then their total size in MB. "200 100" gives 200
    // files of 524,288 bytes.
    const int files = args.size() > 1 ? args[1].toInt() : 1000;
    const qint64 megabytes = args.size() > 2 ? args[2].toLongLong() : 500;
    // The product is worked out in 64 bits, as sizes from 2048 MB up would not fit an int.
    reportConversion(files, megabytes * 1024 * 1024);
    return 0;
}
