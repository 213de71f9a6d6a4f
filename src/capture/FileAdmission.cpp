#include "FileAdmission.h"
#include "platform/Dialogs.h"
#include "storage/AppContext.h"
#include "storage/FileSystem.h"
#include "storage/Texts.h"

#include <QFileInfo>

namespace {

qint64 setting(const AppContext &context, const char *key, qint64 defaultValue)
{
    return context.settings.generalInt(QLatin1String(key), defaultValue);
}

QString sizeQuestion(const QString &path, qint64 warnLimitMB)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + TranslateText(QStringLiteral("size is more than"))
           + u' ' + QString::number(warnLimitMB) + Question(QStringLiteral("MB, keep anyway")) + QStringLiteral("\r\n")
           + TranslateText(QStringLiteral("Clicking \"No\" will set this size as a limit from now on"))
           + QStringLiteral("\r\n")
           + TranslateText(QStringLiteral("Clicking \"Cancel\" will cancel the operation without setting a limit"));
}

} // namespace

bool RefusedBySettingsOrLimits(const AppContext &context, const QString &path, bool isFolder)
{
    if (isFolder) {
        const qint64 limit = setting(context, "FolderSize", 0);
        return !context.settings.generalBool(QStringLiteral("CopyFolders"), true)
               || (limit > 0 && FolderSizeKB(path, limit) > limit);
    }
    const qint64 limit = setting(context, "FileSize", 0);
    return !context.settings.generalBool(QStringLiteral("CopyFiles"), true) || (limit > 0 && FileSizeKB(path) > limit);
}

bool RefusedByPlace(const AppContext &context, const QString &path, bool isFolder)
{
    if (QFileInfo(path).fileName().toLower() == u"kvscrapbooksettings")
        return true;
    const QString asFolder = path + u'/';
    return isFolder && context.folders.working.startsWith(asFolder, Qt::CaseInsensitive);
}

bool RefusedBySizeWarning(AppContext &context, const QString &path, bool isFolder)
{
    const qint64 warnLimitMB = setting(context, "WarnLimit", 10);
    const qint64 warnKB = warnLimitMB * 1024;
    const bool large = isFolder ? setting(context, "FolderSize", 0) == 0 && FolderSizeKB(path, warnKB) > warnKB
                                : setting(context, "FileSize", 0) == 0 && FileSizeKB(path) > warnKB;
    if (!large)
        return false;
    emit context.frontRequested();
    switch (context.dialogs.askYesNoCancel(sizeQuestion(path, warnLimitMB))) {
    case Dialogs::Answer::Yes:
        return false;
    case Dialogs::Answer::No:
        context.settings.writeInteger(QLatin1String(SettingsDocument::kGeneral), QStringLiteral("FileSize"), warnKB);
        context.settings.writeInteger(QLatin1String(SettingsDocument::kGeneral), QStringLiteral("FolderSize"), warnKB);
        context.saveSettings();
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return true;
}
