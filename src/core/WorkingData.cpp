/*
 * Reads the settings on every call and switches the working folder if another one resolves. The
 * item table, its three orders and the icons follow only for a requested reload or after a switch.
 */
#include "WorkingData.h"

#include "AppContext.h"
#include "ScrambledFile.h"

#include "core/items/FileNames.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "storage/ItemTableFile.h"

#include <QFileInfo>

namespace {

void loadIcons(ContentTypeIcons &icons, const QString &iconsFile)
{
    icons.resetToBuiltIn();
    try {
        // With no cache file yet, the built-in images are written out as one.
        if (QFileInfo(iconsFile).isFile())
            icons.load(iconsFile);
        else
            icons.save(iconsFile);
    } catch (const StorageError &) {
        // A cache: rebuilt from the built-in images; own icons of older items are lost.
        icons.resetToBuiltIn();
        icons.save(iconsFile);
    }
}

} // namespace

bool LoadWorkingData(AppContext &context, bool reload)
{
    DataFolders &folders = context.folders;
    context.settings.clear();
    LoadSettingsFile(context.settings, folders.settingsFile());

    const QString working = ResolveWorkingFolder(folders);
    // Both the folder and its settings folder must exist; otherwise the current folder stays in
    // use.
    if (working != folders.working && QFileInfo(working).isDir()
        && QFileInfo(working + FileNames::SettingsFolder).isDir()) {
        folders.switchWorkingFolder(working);
        LoadSettingsFile(context.settings, folders.settingsFile());
        reload = true;
    }
    if (!reload)
        return false;

    // A non-empty result is a message to show, not a reason to stop.
    const QString damaged = context.history.load();
    if (!damaged.isEmpty())
        context.ports.dialogs().showError(damaged);
    context.history.addIndex(QStringLiteral("checklimits"), ItemField::LastUsed, false);
    context.history.addIndex(QStringLiteral("lastused"), ItemField::LastUsed, true);
    context.history.addIndex(QStringLiteral("mostused"), ItemField::TimesUsed, true);
    loadIcons(context.icons, folders.iconsFile());
    return true;
}
