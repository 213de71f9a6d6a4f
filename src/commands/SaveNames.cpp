/*
 * Derives the proposed file name from the content type: fixed names for texts, a part of the
 * address for links, the caption for the rest.
 */
#include "SaveNames.h"

#include "core/ItemKinds.h"
#include "core/items/ItemRecord.h"

#include <QFileInfo>
#include <QUrl>

namespace {

constexpr qsizetype kLongestProposedExtension = 5;

} // namespace

QString ProposedEmailName(const QString &caption)
{
    if (!caption.endsWith(u'>'))
        return caption;
    const qsizetype open = caption.indexOf(u'<');
    return caption.mid(open + 1, caption.size() - open - 2);
}

QString ProposedWebName(const QString &caption)
{
    const qsizetype dot = caption.indexOf(u'.');
    if (dot < 0)
        return QUrl::fromUserInput(caption).host();
    const QString rest = caption.mid(dot + 1);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? QString() : rest.left(slash);
}

SaveProposal ProposedSaveName(const ItemRecord &item)
{
    switch (item.contentType) {
    case ContentCode::Text: return {QStringLiteral("Clipboard.txt"), QStringLiteral("txt")};
    case ContentCode::Url:
        return {IsEmailAddress(item.caption) ? ProposedEmailName(item.caption) : ProposedWebName(item.caption), {}};
    case ContentCode::Html: return {QStringLiteral("Clipboard.html"), QStringLiteral("html")};
    case ContentCode::RichText: return {QStringLiteral("RichText.rtf"), QStringLiteral("rtf")};
    // Only the extension is shortened, not the name: "a.torrent" keeps its name and gets "torre".
    default: return {item.caption, QFileInfo(item.caption).suffix().left(kLongestProposedExtension)};
    }
}
