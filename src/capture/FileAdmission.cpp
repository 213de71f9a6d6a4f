/*
 * Decides whether a file or folder may be kept; each check returns true to refuse. The checks on
 * settings and place answer without asking, while the size warning may open a question and change
 * the settings. Its answer No turns the warning size into the limit that RefusedBySettingsOrLimits
 * applies from then on.
 */
#include "FileAdmission.h"

#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "core/items/FileNames.h"
#include "files/FileNameCase.h"
#include "files/FileSystem.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

namespace {

QString sizeQuestion(const QString &path, qint64 warnLimitMB)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + TranslateText(QStringLiteral("size is more than")) + u' '
           + QString::number(warnLimitMB) + Question(QStringLiteral("MB, keep anyway")) + QStringLiteral("\r\n")
           + TranslateText(QStringLiteral("Clicking \"No\" will set this size as a limit from now on"))
           + QStringLiteral("\r\n")
           + TranslateText(QStringLiteral("Clicking \"Cancel\" will cancel the operation without setting a limit"));
}

} // namespace

// Limits are in KB and 0 means none; a size exactly at the limit passes.
bool RefusedBySettingsOrLimits(const AppContext &context, const QString &path, bool isFolder)
{
    if (isFolder) {
        const qint64 limit = Preferences::FolderSize.read(context.settings);
        return !Preferences::CopyFolders.read(context.settings) || (limit > 0 && FolderSizeKB(path, limit) > limit);
    }
    const qint64 limit = Preferences::FileSize.read(context.settings);
    return !Preferences::CopyFiles.read(context.settings) || (limit > 0 && FileSizeKB(path) > limit);
}

bool RefusedByPlace(const AppContext &context, const QString &path, bool isFolder)
{
    // A settings folder, ours or another copy's, is never kept, whatever the case of its name.
    if (QFileInfo(path).fileName().compare(FileNames::SettingsFolder, Qt::CaseInsensitive) == 0)
        return true;
    // The added slash keeps siblings apart: "/data/app" must not match a working folder
    // "/data/app2/".
    const QString asFolder = path + u'/';
    return isFolder && context.folders.working.startsWith(asFolder, FileNameCase());
}

bool RefusedBySizeWarning(AppContext &context, const QString &path, bool isFolder)
{
    // Given in MB but compared in KB: 50 becomes 51200. The warning applies only while the limit
    // for that kind is 0.
    const qint64 warnLimitMB = Preferences::WarnLimit.read(context.settings);
    const qint64 warnKB = warnLimitMB * 1024;
    const bool large = isFolder
                           ? Preferences::FolderSize.read(context.settings) == 0 && FolderSizeKB(path, warnKB) > warnKB
                           : Preferences::FileSize.read(context.settings) == 0 && FileSizeKB(path) > warnKB;
    if (!large)
        return false;
    switch (context.ports.dialogs().askYesNoCancel(sizeQuestion(path, warnLimitMB))) {
    case Dialogs::Answer::Yes: return false;
    case Dialogs::Answer::No:
        // Both limits are written, whichever kind raised the question.
        Preferences::FileSize.write(context.settings, warnKB);
        Preferences::FolderSize.write(context.settings, warnKB);
        context.saveSettings();
        return true;
    // Refused this once; with no limit stored, the same path raises the question again.
    case Dialogs::Answer::Cancel: break;
    }
    return true;
}
