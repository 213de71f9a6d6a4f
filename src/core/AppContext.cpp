/*
 * Takes the caller's dialogs into ports and passes saves to settingsStore.
 */
#include "AppContext.h"

AppContext::AppContext(Dialogs &dialogs)
    : ports(dialogs)
{
}

bool AppContext::saveSettings(const QString &folder)
{
    return settingsStore.save(folder);
}
