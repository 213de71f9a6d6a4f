#pragma once

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program, copied into a folder of its own so that its data folder is private to the
// test, started on the test's X display; with helpers to look at its windows and its data.
class ProgramUnderTest
{
public:
    explicit ProgramUnderTest(const QString &executableName = QStringLiteral("StowIt"))
        : m_executable(m_dir.path() + u'/' + executableName)
    {
        QFile::copy(binDir() + QStringLiteral("/StowIt"), m_executable);
    }
    ~ProgramUnderTest()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    static QString binDir() { return QString::fromLocal8Bit(qgetenv("STOWIT_BIN_DIR")); }

    QProcess &process() { return m_process; }
    qint64 processId() const { return m_process.processId(); }
    QString folder() const { return m_dir.path(); }
    QString executable() const { return m_executable; }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/data/"); }

    void start() { m_process.start(m_executable, {}); }
    // Runs a second copy of the same program and returns its exit code (-1 when it hangs).
    int runAgain(int timeoutMs = 15000) const
    {
        QProcess second;
        second.start(m_executable, {});
        if (!second.waitForFinished(timeoutMs)) {
            second.kill();
            return -1;
        }
        return second.exitCode();
    }

    // The X window id of the main window, once it is mapped; empty when it never shows.
    static QString waitForWindow(const QString &title, int timeoutMs = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const QString id = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", title}).trimmed();
            if (!id.isEmpty())
                return id.section(u'\n', 0, 0);
            QTest::qWait(100);
        }
        return {};
    }

    static QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(15000);
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The items of the data folder, in table order, as the dump command prints them.
    QList<QJsonObject> items() const
    {
        QList<QJsonObject> out;
        const QString dump = run(binDir() + QStringLiteral("/stowit-dump"), {QStringLiteral("--items"), dataFolder()});
        for (const QString &line : dump.split(u'\n', Qt::SkipEmptyParts))
            out << QJsonDocument::fromJson(line.toUtf8()).object();
        return out;
    }

    // Every file and folder under the data folder with its size and modification time.
    QStringList snapshot() const
    {
        QStringList out;
        QDirIterator it(dataFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            out << QStringLiteral("%1 %2 %3")
                       .arg(it.filePath())
                       .arg(it.fileInfo().size())
                       .arg(it.fileInfo().lastModified().toMSecsSinceEpoch());
        }
        out.sort();
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_executable;
    QProcess m_process;
};
