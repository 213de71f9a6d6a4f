/*
 * Chooses what the shell opens by content type first, then, for items that are neither folders nor
 * file-like, by the form of the caption.
 */
#include "OpenItem.h"

#include "SaveNames.h"
#include "SideFileSource.h"

#include "core/ItemKinds.h"
#include "core/items/ItemRecord.h"
#include "formats/rtf/RtfParser.h"
#include "formats/rtf/RtfReader.h"
#include "platform/ShellPort.h"

#include <QUrl>

void OpenItemOutside(ShellPort &shell, const SideFileSource &sideFiles, const ItemRecord &item)
{
    const QString &caption = item.caption;
    if (item.contentType != ContentCode::Folder && !IsFileLike(item.contentType)) {
        // Lower case serves only this test; the caption is opened as written, since the path of an
        // address can be case-sensitive.
        if (IsUrl(caption.toLower()))
            shell.open(QUrl::fromUserInput(caption));
        else if (IsEmailAddress(caption))
            shell.open(QUrl(QStringLiteral("mailto:") + ProposedEmailName(caption)));
        // A caption that is neither kind of address opens nothing and raises no error.
        return;
    }
    shell.open(QUrl::fromLocalFile(ReadySideFile(sideFiles, item)));
}

bool EditableInPlace(const ItemRecord &item)
{
    if (item.contentType != ContentCode::RichText)
        return true;
    const QString rtf = item.theContent.toString();
    return !IsRtf(rtf) || !RtfLeavesOutContent(rtf);
}
