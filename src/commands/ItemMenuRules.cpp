/*
 * Derives the menu's flags from the gathered input alone, so equal input gives equal flags.
 * Entries meant for one item share a single test, while copy, open and remove follow the
 * navigation bar.
 */
#include "ItemMenuRules.h"

#include "core/ItemKinds.h"

#include <QFileInfo>

namespace {

// Pictures a post can carry.
bool isSharedPicture(const QString &caption)
{
    // Compared in lower case with the last suffix: Photo.PNG passes, a.png.zip does not.
    static const QStringList kExtensions{"jpg", "bmp", "gif", "jpeg", "png", "ico", "wmf", "emf"};
    return kExtensions.contains(QFileInfo(caption).suffix().toLower());
}

} // namespace

ItemMenuAvailability ItemMenuRules(const ItemMenuInput &input)
{
    // The count includes group rows, so a lone group row would pass the first test.
    const bool one = input.selectedCount == 1 && !input.groupRowSelected;
    ItemMenuAvailability result;
    result.copy = input.copyLink;
    result.open = input.openLink;
    result.remove = input.deleteLink;
    result.reminder = input.tableView && one;
    const bool shareable = input.contentType == ContentCode::Text || input.contentType == ContentCode::Url
                           || isSharedPicture(input.caption);
    result.share = one && shareable && input.secureConnection;
    result.versions = one && IsFileLike(input.contentType);
    result.setGroup = result.protect = result.unprotect = !input.groupRowSelected;
    return result;
}

bool OpensFromCalendar(qint32 contentType)
{
    // Relies on the numeric order of the codes: whatever lies between the two ends counts too.
    return contentType >= ContentCode::GenericFile && contentType <= ContentCode::Url;
}
