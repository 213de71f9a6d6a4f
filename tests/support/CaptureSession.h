#pragma once

#include "core/ScrambledFile.h"
#include "support/ProgramUnderTest.h"

#include <QJsonDocument>
#include <QJsonObject>

inline const QString kTitle = QStringLiteral("Stow.It 2.3.2");
inline const QString kFaq = QStringLiteral("https://www.stow.it/faq.html");

// The running program with its main window shown, and helpers to copy and to read its items.
class CaptureSession
{
public:
    enum class Start { Now, Later };

    explicit CaptureSession(const QStringList &settings = {}, Start start = Start::Now)
    {
        if (!settings.isEmpty()) {
            QDir().mkpath(m_program.dataFolder() + QStringLiteral("kvScrapbookSettings"));
            SaveScrambledText(QStringList{QStringLiteral("[General Settings]")} + settings,
                              m_program.dataFolder() + QStringLiteral("kvScrapbookSettings/kvScrapbookSettings.stm"));
        }
        if (start == Start::Now) {
            m_program.start();
            waitForWindow();
        }
    }
    // Starts a session made with Start::Later, held up for pauseMs just before the history
    // loads, and returns at once.
    void startWithPauseBeforeLoad(int pauseMs)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("STOWIT_TEST_PAUSE_BEFORE_LOAD_MS"), QString::number(pauseMs));
        m_program.process().setProcessEnvironment(environment);
        m_program.start();
    }
    // The program's clipboard watch runs in a thread of that name.
    bool waitUntilWatching(int timeoutMs = 15000) const
    {
        QElapsedTimer clock;
        clock.start();
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_program.processId());
        while (clock.elapsed() < timeoutMs) {
            for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile name(tasks + u'/' + task + QStringLiteral("/comm"));
                if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "ClipboardWatch")
                    return true;
            }
            QTest::qWait(20);
        }
        return false;
    }
    bool windowShown() const
    {
        return !ProgramUnderTest::run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", kTitle})
                    .trimmed()
                    .isEmpty();
    }
    void waitForWindow() { m_ready = !ProgramUnderTest::waitForWindow(kTitle).isEmpty(); }
    ~CaptureSession()
    {
        for (QProcess *owner : m_owners) {
            owner->kill();
            owner->waitForFinished();
            delete owner;
        }
    }
    bool ready() const { return m_ready; }
    ProgramUnderTest &program() { return m_program; }
    QString dataFolder() const { return m_program.dataFolder(); }

    // xclip offers one type and serves it until another program takes the clipboard.
    void copyWithXclip(const QByteArray &bytes, const QString &type = QStringLiteral("UTF8_STRING"))
    {
        auto *xclip = new QProcess;
        xclip->start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", type});
        xclip->waitForStarted();
        xclip->write(bytes);
        xclip->closeWriteChannel();
        m_owners << xclip;
    }
    // Our own owner program offers several types at once from a window with this title.
    void copyWithOwner(const QString &windowTitle, const QStringList &typesAndValues)
    {
        auto *owner = new QProcess;
        owner->start(ProgramUnderTest::binDir() + QStringLiteral("/clipboard-owner"),
                     QStringList{windowTitle} + typesAndValues);
        owner->waitForReadyRead(10000);
        m_owners << owner;
    }

    QList<QJsonObject> items() const
    {
        QList<QJsonObject> out;
        const QString dump = ProgramUnderTest::run(ProgramUnderTest::binDir() + QStringLiteral("/stowit-dump"),
                                                   {QStringLiteral("--items"), m_program.dataFolder()});
        for (const QString &line : dump.split(u'\n', Qt::SkipEmptyParts)) {
            const QJsonObject item = QJsonDocument::fromJson(line.toUtf8()).object();
            if (item.value("TheContent").toString() != kFaq)
                out << item;
        }
        return out;
    }
    // Waits until the history holds count items (the welcome item left out).
    QList<QJsonObject> waitForItems(int count, int timeoutMs = 10000) const
    {
        QElapsedTimer clock;
        clock.start();
        QList<QJsonObject> found = items();
        while (found.size() < count && clock.elapsed() < timeoutMs) {
            QTest::qWait(50);
            found = items();
        }
        return found;
    }
    // A second start of the program asks this one to come to the front: true when it answered,
    // which its window thread does only when it is not held up.
    bool answersAnotherStart() const { return m_program.runAgain() == 0; }
    // Gives the program time to handle a change that must leave no item.
    void settle() const { QTest::qWait(1500); }

private:
    ProgramUnderTest m_program;
    QList<QProcess *> m_owners;
    bool m_ready = false;
};
