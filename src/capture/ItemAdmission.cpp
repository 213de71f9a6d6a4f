/*
 * Turns captured content into a row of the history, or refuses it. Both StoreItem overloads and
 * StoreKeptText go through storeRow, which finds the source application, tests it against
 * AppsNotToStore, prunes old items, lets a callback fill in caption, origin and size, then hands
 * the row to the history. FindItemByContent lets a caller look for a duplicate first and pass the
 * same ItemContent on to be stored. Pruning measures the table and the side files together, and
 * deletes an item's files along with its row.
 */
#include "ItemAdmission.h"

#include "SourceFilter.h"

#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "core/ItemSideFiles.h"
#include "core/SettingKeys.h"
#include "core/SideFiles.h"
#include "files/FileSystem.h"
#include "formats/html/HtmlText.h"
#include "formats/rtf/RtfBytes.h"
#include "formats/rtf/RtfText.h"
#include "formats/text/KeptUtf8.h"
#include "platform/ClipboardPort.h"
#include "platform/DesktopPort.h"

#include <QFileInfo>

namespace {

// Stands in when no owner can be named, so AppsNotToStore is matched against this name too.
const QString kOwnName = QStringLiteral("StowIt");

// Calls visit with each line of the text, split at CR LF, CR or LF, until it returns false.
template<typename Visit>
void forEachLine(const QString &text, Visit visit)
{
    // A line end closes a line and opens none: "a" CR LF gives one line, "a" CR LF CR LF "b" gives
    // "a", "" and "b", and an empty text gives no visit at all.
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype end = i;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (!visit(QStringView(text).sliced(i, end - i)))
            return;
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        i = end + 1;
    }
}

QString firstLine(const QString &text)
{
    QString first;
    forEachLine(text, [&](QStringView line) {
        first = line.toString();
        return false;
    });
    return first;
}

// Length of the text with every line followed by CR LF, without building it.
qsizetype lengthAsLines(const QString &text)
{
    // Counts UTF-16 units: "a" LF "bc" gives (1 + 2) + (2 + 2) = 7, whatever line ends the text
    // had.
    qsizetype length = 0;
    forEachLine(text, [&](QStringView line) {
        length += line.size() + 2;
        return true;
    });
    return length;
}

// The first line of an RTF document's text that is not empty.
QString richTextCaption(const QString &rtf)
{
    const QStringList lines = SplitLines(RtfToPlainText(RtfToBytes(rtf)));
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            return line;
    return {};
}

// Fills the fields that depend on the content type; false when the item must not be stored.
bool describe(AppContext &context, ItemRecord &row, const QString &content, qint32 code, const QString &extra)
{
    // A blank first line refuses content of every type here, even when later lines hold text; an
    // empty text gives an empty first line and goes the same way.
    const QString first = firstLine(content);
    if (first.trimmed().isEmpty())
        return false;
    const double sizeKB = double(lengthAsLines(content)) / 1024.0;
    switch (code) {
    case ContentCode::Text:
    case ContentCode::Url:
        row.caption = TextCaption(content);
        row.copiedFrom = GetForegroundWindowTitle(context);
        row.itemSize = sizeKB;
        return true;
    case ContentCode::Html: {
        const QStringList lines = SplitLines(content);
        row.caption = HtmlCaption(lines);
        if (row.caption.isEmpty())
            return false;
        row.copiedFrom = HtmlSourceUrl(lines, GetForegroundWindowTitle(context));
        row.itemSize = sizeKB;
        return true;
    }
    case ContentCode::RichText:
        // The caller's extra text is tried first, which spares parsing the RTF; a document with
        // neither gives no caption and is refused.
        row.caption = CaptionOf(extra);
        if (row.caption.isEmpty())
            row.caption = CaptionOf(richTextCaption(content));
        if (row.caption.isEmpty())
            return false;
        row.copiedFrom = GetForegroundWindowTitle(context);
        row.itemSize = sizeKB;
        return true;
    // Files, folders and pictures, whose content is a path or a bare name. "/a/b.txt" gives the
    // caption "b.txt" and the origin "/a/"; "image1.png" has no folder, so the window title is its
    // origin and it is measured in the working folder. A non-empty extra replaces the path that is
    // measured, not the caption or origin.
    default: {
        const QFileInfo named(first);
        row.caption = named.fileName().left(255);
        QString path = extra.isEmpty() ? first : extra;
        if (!path.contains(u'/'))
            path = context.folders.working + path;
        const qsizetype slash = first.lastIndexOf(u'/');
        row.copiedFrom = slash >= 0 ? first.left(slash + 1) : GetForegroundWindowTitle(context);
        row.itemSize = double(code == ContentCode::Folder ? FolderSizeKB(path) : FileSizeKB(path));
        return true;
    }
    }
}

// The caption of a kept text from as few of its first lines as it takes: only lines that end
// inside the part decoded are judged, unless that part is the whole text.
QString keptTextCaption(const ItemContent &kept)
{
    // Tries 4096 characters, then 16384 and so on. A head without a line feed has nothing to judge
    // yet, so the next round reads more; a head shorter than asked for is the whole text and ends
    // the loop, even with an empty caption.
    for (qsizetype characters = 4096;; characters *= 4) {
        const QString head = kept.leading(characters);
        const bool whole = head.size() < characters;
        const qsizetype judged = whole ? head.size() : head.lastIndexOf(u'\n') + 1;
        QString caption = TextCaption(QStringView(head).first(judged));
        if (!caption.isEmpty() || whole)
            return caption;
    }
}

// Everything of storing a row but what depends on its content: describe fills that in, or
// refuses the row.
template<typename Describe>
bool storeRow(AppContext &context, const ItemContent &stored, qint32 contentType, bool refresh, qint32 keptId,
              const ItemOrigin &origin, Describe describe)
{
    // The source is judged before pruning, so an application on the list costs no stored item.
    const QString source = GetSourceApplication(context, origin);
    if (!IsSourceAllowed(Preferences::AppsNotToStore.read(context.settings), source))
        return false;
    PruneToLimits(context, keptId);
    ItemRecord row;
    row.lastUsed = QDateTime::currentDateTime();
    row.theContent = stored;
    if (!describe(row))
        return false;
    row.applicationName = FitToField(ItemField::ApplicationName, source);
    row.copiedFrom = FitToField(ItemField::CopiedFrom, row.copiedFrom);
    row.contentType = contentType;
    context.history.keep(row, refresh);
    return true;
}

} // namespace

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView line) {
        lines << line.toString();
        return true;
    });
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    // The exact final length, so that joining a large text does not reallocate.
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    QString joined;
    joined.reserve(total);
    for (const QString &line : lines) {
        joined += line;
        joined += QLatin1String("\r\n");
    }
    return joined;
}

QString GetForegroundWindowTitle(AppContext &context)
{
    return context.ports.desktop().foregroundWindowTitle().trimmed();
}

QString GetSourceApplication(AppContext &context, const ItemOrigin &origin)
{
    if (!origin.ownerName.isEmpty())
        return origin.ownerName;
    qint64 owner = origin.clipboardOwner;
    // An owner of 0 means unknown and is not looked up again; only kOwnerNow asks the clipboard at
    // this moment.
    if (owner == ItemOrigin::kOwnerNow)
        owner = context.ports.clipboard().ownerProcessId();
    const QString name = owner != 0 ? context.ports.desktop().executableName(owner) : QString();
    return name.isEmpty() ? kOwnName : name;
}

bool FindItemByContent(AppContext &context, const ItemContent &content, std::initializer_list<qint32> contentTypes)
{
    // The lowest row wins whatever the order of the types: matches at rows 7 and 3 give row 3.
    int first = -1;
    for (qint32 type : contentTypes) {
        const int row = context.history.rowOfContent(type, content);
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    if (first < 0)
        return false;
    context.history.setCurrentRow(first);
    return true;
}

qint64 HistorySizeKB(const AppContext &context, qint64 bound)
{
    // Rounded to the nearest KB: 1535 bytes count as 1, 1536 as 2.
    const qint64 tableKB = (context.history.storedBytes() + 512) / 1024;
    if (bound > 0 && tableKB > bound)
        return tableKB;
    // At least 1 is passed on, since 0 stands for no bound: with a bound of 100 and a table of 100
    // KB, the rest would be 0 and the whole folder would be measured.
    return tableKB
           + SideFilesSizeKB(context.folders.working, context.folders.settings,
                             bound > 0 ? std::max<qint64>(bound - tableKB, 1) : 0);
}

void PruneToLimits(AppContext &context, qint32 keptId)
{
    const qint64 itemLimit = Preferences::LimitItems.read(context.settings);
    const qint64 sizeLimitKB = Preferences::LimitKB.read(context.settings);
    if (itemLimit == 0 && sizeLimitKB == 0)
        return;
    const ItemTable &items = context.history.items();
    const SideFileFolder sideFiles = SideFilesOf(context);
    auto limitsMet = [&] {
        // One below the limit, for the item about to come: a limit of 10 is met at 9 rows. The
        // count is tested first, so side files are not measured while it is exceeded.
        const bool countMet = itemLimit <= 0 || items.rowCount() <= itemLimit - 1;
        return countMet && (sizeLimitKB <= 0 || HistorySizeKB(context, sizeLimitKB) <= sizeLimitKB);
    };
    // Oldest first; identifiers stay valid while rows before them go.
    if (!items.hasIndex(QStringLiteral("checklimits")))
        context.history.addIndex(QStringLiteral("checklimits"), ItemField::LastUsed, false);
    // Copied out before the loop, because each removal changes the index being walked.
    std::vector<qint32> oldestFirst;
    for (int row : items.indexOrder(QStringLiteral("checklimits")))
        oldestFirst.push_back(items.row(row).id);
    // Limits are tested again before each item, so deletion stops as soon as they are met. When
    // the remaining items are all protected or kept, the loop ends with the limits still exceeded
    // and storing goes on.
    for (qint32 id : oldestFirst) {
        if (limitsMet())
            return;
        const int row = items.rowOfId(id);
        if (row < 0 || items.row(row).isProtected || id == keptId)
            continue;
        // Must come before the removal, as it needs the row's type and caption; if it throws, the
        // row is still there.
        DeleteItemFiles(sideFiles, items.row(row).contentType, items.row(row).caption);
        context.history.remove(row);
    }
}

bool StoreItem(AppContext &context, const QString &content, qint32 contentType, bool refresh, const QString &extra,
               qint32 keptId, const ItemOrigin &origin)
{
    return StoreItem(context, content, ItemContent(content), contentType, refresh, extra, keptId, origin);
}

bool StoreItem(AppContext &context, const QString &content, const ItemContent &stored, qint32 contentType, bool refresh,
               const QString &extra, qint32 keptId, const ItemOrigin &origin)
{
    // The content is used for describing the row and stored is what the row keeps, so both must
    // hold the same text.
    return storeRow(context, stored, contentType, refresh, keptId, origin,
                    [&](ItemRecord &row) { return describe(context, row, content, contentType, extra); });
}

// Its describing step refuses nothing, so a false result comes from the source filter alone.
bool StoreKeptText(AppContext &context, const ItemContent &kept, qint32 contentType, const ItemOrigin &origin)
{
    return storeRow(context, kept, contentType, true, 0, origin, [&](ItemRecord &row) {
        // Trimmed: its first line is never blank.
        row.caption = keptTextCaption(kept);
        row.copiedFrom = GetForegroundWindowTitle(context);
        row.itemSize = double(Utf16Length(kept.toUtf8())) / 1024.0;
        return true;
    });
}
