/*
 * Settles the form of a picture copy by the first source that decides: the focused program for a
 * direct paste, otherwise the stored setting, and last the user's answer. A direct paste returns
 * before the setting is read, so it never opens a question.
 */
#include "PictureCopy.h"

#include "ForegroundExe.h"

#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "platform/Dialogs.h"

PictureCopy ChoosePictureCopy(const SettingsDocument &settings, Dialogs &dialogs, DesktopPort &desktop,
                              bool directPaste)
{
    if (directPaste) {
        const QString exe = GetForegroundExeName(desktop);
        return exe.isEmpty() || IsShellExeName(exe) ? PictureCopy::AsFile : PictureCopy::AsPicture;
    }
    switch (Preferences::GraphicsStore.read(settings)) {
    case 1: return PictureCopy::AsPicture;
    case 2: return PictureCopy::AsFile;
    default: break;
    }
    switch (dialogs.askYesNoCancel(TranslateText(QStringLiteral(
        "Click \"Yes\" to copy as an image, \"No\" to copy as a file or \"Cancel\" to cancel the operation")))) {
    case Dialogs::Answer::Yes: return PictureCopy::AsPicture;
    case Dialogs::Answer::No: return PictureCopy::AsFile;
    case Dialogs::Answer::Cancel: break;
    }
    // Reached only by Cancel; CopyItemBack then returns false without writing to the clipboard.
    return PictureCopy::Cancelled;
}
