/*
 * Creates synthetic clipboard histories and saves them as working folders. WriteHistoryFixture
 * makes the folder, has FillHistory fill a table row by row from a HistoryGenerator, then saves
 * it; a failure to create or write throws StorageError. The content and usage of the rows come
 * from one generator seeded by the shape, so rows must be made in index order, and adding,
 * removing or moving a draw changes what follows it.
 */
#include "HistoryFixture.h"

#include "FixtureText.h"

#include "core/ItemKinds.h"
#include "core/items/ItemTable.h"
#include "files/StorageError.h"
#include "storage/ItemTableFile.h"

#include <QDir>

#include <array>
#include <cmath>

namespace {

struct Source
{
    const char16_t *application;
    const char16_t *windowTitle;
};

constexpr std::array kSources{
    Source{u"web-browser", u"Release notes - Web Browser"},
    Source{u"web-browser", u"Search results - Web Browser"},
    Source{u"text-editor", u"notes.txt - Text Editor"},
    Source{u"terminal", u"user@desk: ~/src/project"},
    Source{u"mail-client", u"Inbox - Mail"},
    Source{u"word-processor", u"Quarterly report.odt - Word Processor"},
    Source{u"code-editor", u"main.cpp - Code Editor"},
    Source{u"chat", u"Team chat"},
};

constexpr std::array kGroups{u"Work", u"Personal", u"Snippets", u"Links"};
constexpr std::array kFolders{u"/home/user/Documents/", u"/home/user/Downloads/", u"/home/user/Pictures/",
                              u"/srv/share/projects/"};

// LL makes the product 64 bits wide: 31,536,000,000 does not fit in 32.
constexpr qint64 kYearMs = 365LL * 24 * 3600 * 1000;

QString firstLine(const QString &text)
{
    // Without a CR LF indexOf gives -1, and left(-1) returns the whole text.
    return text.left(text.indexOf(u"\r\n"));
}

double sizeKB(const QString &text)
{
    // Counts UTF-16 units rather than bytes: 512 of them are 0.5.
    return text.size() / 1024.0;
}

// Builds the rows one after another; every value comes from one seeded generator.
class HistoryGenerator
{
public:
    explicit HistoryGenerator(const HistoryShape &shape)
        : m_shape(shape),
          m_random(shape.seed),
          m_text(m_random)
    {
    }

    ItemRecord record(int index)
    {
        ItemRecord item;
        // bounded(41) gives 0 to 40, so these texts have a target length of 180 to 220 characters,
        // and those of the larger corpus 4,800 to 5,200.
        if (m_shape.corpus == Corpus::Text200)
            fillText(item, m_text.prose(180 + m_random.bounded(41)), ContentCode::Text);
        else if (m_shape.corpus == Corpus::Text5K)
            fillText(item, m_text.prose(4800 + m_random.bounded(401)), ContentCode::Text);
        else
            fillMixed(item);
        fillUsage(item, index);
        return item;
    }

private:
    void fillMixed(ItemRecord &item)
    {
        // Out of 1,000 draws about 20 are HTML (0-19), 5 files (20-24), 50 web addresses (25-74)
        // and 925 plain text. The limits add up, so changing one share moves the limits after it.
        const int kind = m_random.bounded(1000);
        if (kind < 20)
            fillHtml(item);
        else if (kind < 25)
            fillFile(item);
        else if (kind < 75)
            fillText(item, m_text.webAddress() + QStringLiteral("\r\n"), ContentCode::Url);
        else
            fillText(item, m_text.prose(mixedTextLength()), ContentCode::Text);
    }

    // 20-2,000 characters, most of them short: the mean is near 500.
    int mixedTextLength() { return 20 + int(1980 * std::pow(m_random.generateDouble(), 3.0)); }

    void fillText(ItemRecord &item, QString content, qint32 code)
    {
        // The source is picked without regard to the content, so a web address may well appear as
        // copied from the terminal.
        const Source &source = PickOne(m_random, kSources);
        item.caption = FitToField(ItemField::Caption, firstLine(content));
        item.itemSize = sizeKB(content);
        item.theContent = content;
        item.copiedFrom = QString::fromUtf16(source.windowTitle);
        item.applicationName = QString::fromUtf16(source.application);
        item.contentType = code;
    }

    void fillHtml(ItemRecord &item)
    {
        // 20 to 100 times 1,024 characters.
        const int length = (20 + m_random.bounded(81)) * 1024;
        // Heading and address are drawn ahead of the document because both serve twice: the
        // heading as caption and first text line of the page, the address as SourceURL and as the
        // place copied from.
        const QString heading = m_text.sentence(30 + m_random.bounded(70));
        const QString address = m_text.webAddress();
        item.caption = FitToField(ItemField::Caption, heading);
        const QString document = m_text.htmlDocument(length, address, heading);
        item.theContent = document;
        item.copiedFrom = FitToField(ItemField::CopiedFrom, address);
        item.applicationName = QStringLiteral("web-browser");
        item.contentType = ContentCode::Html;
        item.itemSize = sizeKB(document);
    }

    // A copied file: its side file is not made, the row alone is what the table holds.
    void fillFile(ItemRecord &item)
    {
        const QString folder = QString::fromUtf16(PickOne(m_random, kFolders));
        item.caption = m_text.fileName();
        item.theContent = folder + item.caption;
        item.copiedFrom = folder;
        item.applicationName = QStringLiteral("file-manager");
        // About half of the files get one of 30 codes from FirstOwnIcon upwards, the others the
        // generic one.
        const bool ownIcon = m_random.bounded(2) == 0;
        item.contentType = ownIcon ? ContentCode::FirstOwnIcon + m_random.bounded(30) : ContentCode::GenericFile;
        item.itemSize = 1 + m_random.bounded(5000);
    }

    // Captured in order over the year; an item used again has a later LastUsed.
    void fillUsage(ItemRecord &item, int index)
    {
        // Gives each row its own equal slice of the year and a random place within it, which keeps
        // captures in index order. With 4 items, index 2 and a draw of 0.5 the share is 2.5 / 4 =
        // 0.625, so the capture lies 0.375 of a year, about 137 days, before the newest time.
        const double yearShare = (index + m_random.generateDouble()) / m_shape.items;
        const QDateTime captured = m_shape.newest.addMSecs(qint64(-kYearMs * (1 - yearShare)));
        item.timesUsed = 1;
        // Each further use has a chance of 3 in 10, so about 7 rows in 10 stay at 1; the count
        // stops at 50.
        while (m_random.bounded(10) < 3 && item.timesUsed < 50)
            ++item.timesUsed;
        // The span left up to the newest time, scaled by a draw below 1, keeps a later use from
        // falling after the newest time.
        const qint64 sinceCapture = captured.msecsTo(m_shape.newest);
        item.lastUsed =
            item.timesUsed == 1 ? captured : captured.addMSecs(qint64(sinceCapture * m_random.generateDouble()));
        // One draw decides both flags, so no row is both protected and a favorite: 0-1 protects,
        // 2-4 marks a favorite.
        const int flags = m_random.bounded(100);
        item.isProtected = flags < 2;
        item.favorite = flags >= 2 && flags < 5;
        if (m_random.bounded(100) < 3)
            item.group = QString::fromUtf16(PickOne(m_random, kGroups));
        if (m_random.bounded(100) < 1)
            item.notes = m_text.sentence(20 + m_random.bounded(200));
    }

    // Held by reference, so the shape must outlive the generator.
    const HistoryShape &m_shape;
    // Must stay declared before m_text, which is built on it: members are initialized in the order
    // of declaration, not in that of the initializer list.
    QRandomGenerator m_random;
    FixtureText m_text;
};

} // namespace

// The match is exact and case-sensitive, so 200B gives nullopt, and the caller decides what to do
// about an unknown name.
std::optional<Corpus> CorpusFromName(QStringView name)
{
    if (name == u"200b")
        return Corpus::Text200;
    if (name == u"5kb")
        return Corpus::Text5K;
    if (name == u"mix")
        return Corpus::Mix;
    return std::nullopt;
}

QString CorpusName(Corpus corpus)
{
    // Mix leaves the switch for the return at the end, which also gives every path a value. The
    // names must match those CorpusFromName accepts, so that a name survives the way there and
    // back.
    switch (corpus) {
    case Corpus::Text200: return QStringLiteral("200b");
    case Corpus::Text5K: return QStringLiteral("5kb");
    case Corpus::Mix: break;
    }
    return QStringLiteral("mix");
}

void FillHistory(ItemTable &table, const HistoryShape &shape)
{
    // Rows already in the table are dropped, so it ends up with the generated ones alone.
    table.clear();
    HistoryGenerator generator(shape);
    for (int i = 0; i < shape.items; ++i)
        table.append(generator.record(i));
}

DataFolders MakeWorkingFolder(const QString &workingFolder)
{
    DataFolders folders;
    folders.switchWorkingFolder(workingFolder);
    // mkpath also creates missing parents and succeeds when the folder is already there, so a
    // working folder can be used again.
    if (!QDir().mkpath(folders.settings))
        throw StorageError(QStringLiteral("Cannot create %1").arg(folders.settings));
    return folders;
}

DataFolders WriteHistoryFixture(const QString &workingFolder, const HistoryShape &shape)
{
    const DataFolders folders = MakeWorkingFolder(workingFolder);
    ItemTable table;
    FillHistory(table, shape);
    // Needs the settings folder made above; the table is complete in memory before it is written.
    if (!SaveItemTable(table, folders.settings))
        throw StorageError(QStringLiteral("Cannot write %1").arg(folders.itemTableFile()));
    return folders;
}
