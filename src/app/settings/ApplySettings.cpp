#include "ApplySettings.h"

#include "TfrmSettings.h"

#include "core/AppContext.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"

#include <QCoreApplication>

void ApplySettings(AppContext &context, QWidget *parent)
{
    const SettingsDocument before = context.settings;
    bool hotKeyTried = false;
    {
        TfrmSettings dialog(context, QCoreApplication::applicationFilePath(), parent);
        dialog.exec();
        hotKeyTried = dialog.ChangeHotKey;
    }
    // Cancel writes nothing, but the dialog may have written a step that cannot wait (a
    // conversion declined, a language): what differs is followed either way.
    SettingChanges changes = SettingChanges::between(before, context.settings);
    // The dialog took each combination it tried: the stored one (the old one after Cancel) is
    // taken again.
    if (hotKeyTried)
        changes.add(Preferences::HotKey);
    changes.add(Preferences::ShellAsSource);
    context.settingsStore.announce(changes);
}
