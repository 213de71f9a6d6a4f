#include "OfficeConversion.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

QString converter()
{
    for (const QString &name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString profileFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/office-profile");
}

// Runs the process to its end or until the time is up; false when it had to be killed.
bool runBounded(QProcess &process, int timeoutMs)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start();
    timer.start(timeoutMs);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.state() == QProcess::NotRunning)
        return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}

} // namespace

QString ConvertToPdf(const QString &document, const QString &outputFolder, int timeoutMs)
{
    const QString program = converter();
    if (program.isEmpty())
        return {};
    const QFileInfo source(document);
    QProcess process;
    process.setProgram(program);
    // An absolute path: a document named like an option ("-x.doc") stays a document.
    process.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder()).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                          QDir(outputFolder).absolutePath(), source.absoluteFilePath()});
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!runBounded(process, timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString pdf = QDir(outputFolder).absoluteFilePath(source.completeBaseName() + QStringLiteral(".pdf"));
    return QFileInfo(pdf).isFile() ? pdf : QString();
}
