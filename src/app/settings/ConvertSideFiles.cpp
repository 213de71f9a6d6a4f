/*
 * Runs a side-file conversion on a worker thread while the caller waits in a local event loop that
 * keeps the progress pop-up painted. The worker leaves its outcome in two locals, read only after
 * it has ended: an error that stopped the run, or the files that failed. Resuming takes the same
 * path.
 */
#include "ConvertSideFiles.h"

#include "core/AppContext.h"
#include "core/ItemSideFiles.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "files/StorageError.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

namespace {

QString failureReport(const QList<SideFileConversion::Failure> &failures)
{
    QString text = TranslateText(QStringLiteral("These files could not be converted and were left as they were:"));
    for (const SideFileConversion::Failure &failure : failures)
        text += QStringLiteral("\n%1: %2").arg(failure.name, failure.reason);
    return text;
}

} // namespace

void ConvertSideFiles(AppContext &context, bool toZipped, QWidget *parent)
{
    SideFileConversion conversion{context.folders.working,
                                  context.folders.settings,
                                  context.folders.temp,
                                  SideItemsOf(context.history.items()),
                                  {}};
    QProgressDialog progress(TranslateText(QStringLiteral("Converting the working folder...")), QString(), 0,
                             int(conversion.pendingItems(toZipped).size()), parent);
    progress.setObjectName(QStringLiteral("rezipProgress"));
    progress.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Called from the conversion on the worker, so the value is posted to the pop-up's own thread;
    // widgets may be touched only there.
    conversion.progress = [&progress](int done, int) {
        QMetaObject::invokeMethod(
            &progress, [&progress, done] { progress.setValue(done); }, Qt::QueuedConnection);
        return true;
    };

    // Off the user-interface thread, so the pop-up keeps painting; the caller waits for it.
    QList<SideFileConversion::Failure> failures;
    QString error;
    QEventLoop wait;
    QThread *worker = QThread::create([&] {
        // An exception leaving the thread's function would end the program, so its message is
        // carried out in a local.
        try {
            failures = conversion.run(toZipped);
        } catch (const StorageError &failure) {
            error = failure.message();
        }
    });
    // Connected before the start; the quit is queued to this thread, so it ends the loop even if
    // the worker finishes before exec() runs.
    QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // finished() is emitted just before the thread ends, and deleting a QThread that still runs
    // aborts the program.
    worker->wait();
    delete worker;
    progress.close();

    if (!error.isEmpty())
        context.ports.dialogs().showError(error);
    else if (!failures.isEmpty())
        context.ports.dialogs().showError(failureReport(failures));
}

void ResumeSideFileConversion(AppContext &context, QWidget *parent)
{
    if (SideFileConversion::WasCutShort(context.folders.settings))
        ConvertSideFiles(context, Preferences::ZipFolder.read(context.settings), parent);
}
