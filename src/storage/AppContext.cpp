/*
 * Ties the item table to its file: each post or delete triggers a save through the table's hooks,
 * and one that fails is repeated by a timer until it works. Save batches hold these saves back
 * with a depth counter and a pending flag. The failing flag separates the first failure, which is
 * reported, from the later ones, and lets the next success announce the recovery. Settings are
 * written separately, without retries.
 */
#include "AppContext.h"
#include "ItemTableFile.h"
#include "ScrambledFile.h"
#include "StorageError.h"
#include "Texts.h"
#include "platform/Alerts.h"
#include "platform/Dialogs.h"

namespace {

constexpr int kSaveRetryMs = 2000;
constexpr int kSaveFailedAlertMs = 20000;
constexpr int kSaveWorksAlertMs = 5000;

} // namespace

AppContext::AppContext(Dialogs &dialogs_, QObject *parent)
    : QObject(parent), dialogs(dialogs_)
{
    items.afterPost = [this] { saveItemTable(); };
    items.afterDelete = [this] { saveItemTable(); };
    m_saveRetry.setInterval(kSaveRetryMs);
    connect(&m_saveRetry, &QTimer::timeout, this, [this] { saveItemTable(); });
}

bool AppContext::saveItemTable()
{
    // True here means postponed, not written; a failure shows only when the batch ends. A retry by
    // the timer during a batch is postponed the same way.
    if (m_batchDepth > 0) {
        m_savePending = true;
        return true;
    }
    QString error;
    if (!SaveItemTable(items, folders.settings, &error)) {
        saveFailed(error);
        return false;
    }
    if (m_saveFailing)
        saveWorksAgain();
    return true;
}

void AppContext::saveFailed(const QString &error)
{
    // Starting a running timer would restart its interval, so frequent failing saves could keep
    // pushing the retry back.
    if (!m_saveRetry.isActive())
        m_saveRetry.start();
    if (m_saveFailing)
        return;
    // Set before the message appears, so that another failed try while it is showing returns
    // above.
    m_saveFailing = true;
    const QString text = TranslateText(QStringLiteral("Stow.it cannot save the history")) + QStringLiteral("\r\n")
                         + error + QStringLiteral("\r\n")
                         + TranslateText(QStringLiteral("New items are kept and saved as soon as saving works again."));
    if (alerts)
        alerts->show(QStringLiteral("Stow.it"), text, QImage(), kSaveFailedAlertMs);
    else
        dialogs.showError(text);
}

void AppContext::saveWorksAgain()
{
    m_saveRetry.stop();
    m_saveFailing = false;
    if (alerts)
        alerts->show(QStringLiteral("Stow.it"), TranslateText(QStringLiteral("Stow.it saves the history again")),
                     QImage(), kSaveWorksAlertMs);
}

AppContext::SaveBatch::SaveBatch(AppContext &context)
    : m_context(context)
{
    ++m_context.m_batchDepth;
}

AppContext::SaveBatch::~SaveBatch()
{
    // Batches may nest: with two alive, the inner one takes the depth from 2 to 1 and returns, and
    // the outer one reaches 0 and saves. With nothing pending, no file is written.
    if (--m_context.m_batchDepth > 0 || !m_context.m_savePending)
        return;
    m_context.m_savePending = false;
    m_context.saveItemTable();
}

bool AppContext::saveSettings(const QString &folder)
{
    // The file name is simply appended, so a given folder must end in a separator.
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
    // Works on a copy, because the change has to go through post() for the save hook to run.
    ItemRecord changed = *row;
    changed.lastUsed = QDateTime::currentDateTime();
    changed.timesUsed += 1;
    context.items.post(context.items.currentRow(), changed);
}
