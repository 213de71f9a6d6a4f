#include "AppContext.h"
#include "ItemTableFile.h"
#include "ScrambledFile.h"
#include "StorageError.h"
#include "Texts.h"
#include "platform/Dialogs.h"

AppContext::AppContext(Dialogs &dialogs_, QObject *parent)
    : QObject(parent), dialogs(dialogs_)
{
    items.afterPost = [this] { saveItemTable(); };
    items.afterDelete = [this] { saveItemTable(); };
}

bool AppContext::saveItemTable()
{
    return SaveItemTable(items, folders.settings);
}

bool AppContext::saveSettings(const QString &folder)
{
    const QString target = folder.isEmpty() ? folders.settings : folder;
    try {
        SaveScrambledText(settings.lines(), target + QStringLiteral("kvScrapbookSettings.stm"));
        return true;
    } catch (const StorageError &error) {
        dialogs.showError(TranslateText(QStringLiteral("Failed. Try running Stow.it \"as administrator\"")
                                        + QStringLiteral("\r\n") + error.message()));
        return false;
    }
}

void MarkItemUsed(AppContext &context, bool showLastCopied)
{
    const ItemRecord *row = context.items.current();
    if (!row)
        return;
    if (showLastCopied)
        emit context.lastCopiedChanged(row->caption, row->contentType);
    ItemRecord changed = *row;
    changed.lastUsed = QDateTime::currentDateTime();
    changed.timesUsed += 1;
    context.items.post(context.items.currentRow(), changed);
}
