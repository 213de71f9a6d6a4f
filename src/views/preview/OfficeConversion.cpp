/*
 * Runs an external converter process and reports its result by signal. start() launches it with a
 * timeout, and processEnded() or the timer emits finished(). They share m_pdf, which holds the
 * expected output path while a result is awaited; processEnded() ignores an end that finds it
 * empty. The signals and the timer need a running event loop.
 */
#include "OfficeConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr int kKillWaitMs = 5000;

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

} // namespace

OfficeConverter::OfficeConverter(QObject *parent)
    : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_timeout.setSingleShot(true);
    // cancel() empties m_pdf and silences the process, so the kill is not reported as a second
    // result.
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        cancel();
        emit finished({});
    });
    connect(&m_process, &QProcess::finished, this, &OfficeConverter::processEnded);
    // QProcess emits no finished() when the program fails to start. A crash does bring one, so
    // other errors are passed over here.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processEnded();
    });
}

OfficeConverter::~OfficeConverter()
{
    cancel();
}

bool OfficeConverter::start(const QString &document, const QString &outputFolder, int timeoutMs)
{
    cancel();
    const QString program = converter();
    if (program.isEmpty())
        return false;
    const QFileInfo source(document);
    // The output is expected under the document's name less its last suffix: "report.v2.docx"
    // gives "report.v2.pdf".
    m_pdf = QDir(outputFolder).absoluteFilePath(source.completeBaseName() + QStringLiteral(".pdf"));
    // An absolute path: a document named like an option ("-x.doc") stays a document.
    m_process.start(program,
                    {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder()).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                     QDir(outputFolder).absolutePath(), source.absoluteFilePath()});
    m_timeout.start(timeoutMs);
    return true;
}

void OfficeConverter::cancel()
{
    m_timeout.stop();
    m_pdf.clear();
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A conversion let go of reports nothing.
    const QSignalBlocker quiet(&m_process);
    m_process.kill();
    // Blocks for up to kKillWaitMs, because QProcess cannot start again while the old process
    // runs.
    m_process.waitForFinished(kKillWaitMs);
}

void OfficeConverter::processEnded()
{
    if (m_pdf.isEmpty())
        return;
    m_timeout.stop();
    // A zero exit code alone does not prove that a PDF was written.
    const bool ok =
        m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0 && QFileInfo(m_pdf).isFile();
    const QString pdf = ok ? std::exchange(m_pdf, QString()) : QString();
    // Emptied before the signal, since a slot may call start() and set a new path.
    m_pdf.clear();
    emit finished(pdf);
}
