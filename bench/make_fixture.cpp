// Writes a working folder holding a synthetic history, for benchmarks:
//   stowit-fixture --items N --corpus 200b|5kb|mix [--seed S] FOLDER
#include "HistoryFixture.h"

#include "files/StorageError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes FOLDER/kvScrapbookSettings/ClipboardContainer.stm "
                                                    "holding a synthetic clipboard history."));
    parser.addHelpOption();
    const QCommandLineOption items(QStringLiteral("items"), QStringLiteral("Number of items."), QStringLiteral("N"));
    const QCommandLineOption corpus(QStringLiteral("corpus"), QStringLiteral("200b, 5kb or mix (default)."),
                                    QStringLiteral("NAME"), QStringLiteral("mix"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generator (default 1)."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    parser.addOptions({items, corpus, seed});
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The working folder to write."));
    parser.process(app);

    HistoryShape shape;
    bool itemsOk = false;
    bool seedOk = false;
    // --items has no default. Left out, it reads as empty text, which is no number, so the help is
    // printed.
    shape.items = parser.value(items).toInt(&itemsOk);
    // toUInt also refuses a negative seed.
    shape.seed = parser.value(seed).toUInt(&seedOk);
    const std::optional<Corpus> chosen = CorpusFromName(parser.value(corpus));
    // Zero items is accepted and asks for an empty history. Exactly one folder must be named, so a
    // path with a space that the shell splits in two is refused rather than half used.
    if (!itemsOk || shape.items < 0 || !seedOk || !chosen || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    // Taken only after the check above, since an empty optional must not be dereferenced.
    shape.corpus = *chosen;

    try {
        // A StorageError skips the report below, so a printed size belongs to a written file.
        // Status 1 means a failed write and 2 wrong arguments; bench_views takes anything but 0 as
        // failure.
        const DataFolders folders = WriteHistoryFixture(parser.positionalArguments().first(), shape);
        std::printf("%d items (%s, seed %u): %s, %lld bytes\n", shape.items, qPrintable(CorpusName(shape.corpus)),
                    shape.seed, qPrintable(folders.itemTableFile()), QFileInfo(folders.itemTableFile()).size());
    } catch (const StorageError &error) {
        std::fprintf(stderr, "stowit-fixture: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
