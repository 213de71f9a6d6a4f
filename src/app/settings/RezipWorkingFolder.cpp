#include "RezipWorkingFolder.h"
#include "TfrmSettings.h"
#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "storage/SideFileConversion.h"
#include "storage/Texts.h"

#include <QCheckBox>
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

void RezipWorkingFolder(AppContext &context, TfrmSettings &dialog)
{
    const bool toZipped = dialog.cbZip->isChecked();
    const QString question = TranslateText(QStringLiteral("This process may take awhile, continue")) + u'?';
    if (context.ports.dialogs().askYesNo(question) != Dialogs::Answer::Yes) {
        dialog.cbZip->setChecked(dialog.CurrentlyZipped);
        Preferences::ZipFolder.write(context.settings, dialog.CurrentlyZipped);
        context.saveSettings();
        return;
    }

    SideFileConversion conversion{context.folders.working, context.folders.settings, context.folders.temp, {}};
    QProgressDialog progress(TranslateText(QStringLiteral("Converting the working folder...")), QString(), 0,
                             int(conversion.pendingEntries(toZipped).size()), &dialog);
    progress.setObjectName(QStringLiteral("rezipProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    conversion.progress = [&progress](int done, int) {
        QMetaObject::invokeMethod(&progress, [&progress, done] { progress.setValue(done); }, Qt::QueuedConnection);
        return true;
    };

    // Off the user-interface thread, so the pop-up keeps painting; the dialog waits for it.
    QList<SideFileConversion::Failure> failures;
    QEventLoop wait;
    QThread *worker = QThread::create([&] { failures = conversion.run(toZipped); });
    QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    progress.close();

    if (!failures.isEmpty())
        context.ports.dialogs().showError(failureReport(failures));
}
