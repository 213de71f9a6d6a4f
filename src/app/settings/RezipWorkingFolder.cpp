/*
 * Asks before a conversion that can take long, then either hands the work to ConvertSideFiles or
 * undoes the choice.
 */
#include "RezipWorkingFolder.h"

#include "ConvertSideFiles.h"
#include "TfrmSettings.h"

#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"

#include <QCheckBox>

void RezipWorkingFolder(AppContext &context, TfrmSettings &dialog)
{
    const bool toZipped = dialog.cbZip->isChecked();
    const QString question = TranslateText(QStringLiteral("This process may take awhile, continue")) + u'?';
    if (context.ports.dialogs().askYesNo(question) != Dialogs::Answer::Yes) {
        dialog.cbZip->setChecked(dialog.CurrentlyZipped);
        // btnOKClick has already saved the new ZipFolder, so a refusal must write the old value
        // over it.
        Preferences::ZipFolder.write(context.settings, dialog.CurrentlyZipped);
        context.saveSettings();
        return;
    }
    ConvertSideFiles(context, toZipped, &dialog);
}
