#include "AppContext.h"
#include "ScrambledFile.h"
#include "Texts.h"
#include "core/items/FileNames.h"
#include "files/StorageError.h"

AppContext::AppContext(Dialogs &dialogs)
    : ports(dialogs)
{
}

bool AppContext::saveSettings(const QString &folder)
{
    const QString target = folder.isEmpty() ? folders.settings : folder;
    try {
        SaveScrambledText(settings.lines(), target + FileNames::SettingsFile);
        return true;
    } catch (const StorageError &error) {
        ports.dialogs().showError(TranslateText(QStringLiteral("Failed. Try running Stow.it \"as administrator\"")
                                                + QStringLiteral("\r\n") + error.message()));
        return false;
    }
}
