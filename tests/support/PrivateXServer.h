#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QTest>

// An X server of the test's own (Xvfb) with one screen of the given size, and a window manager
// (openbox) on it when asked. Stopped when it goes out of scope, or earlier by stop(): a display
// that goes away under the programs on it.
class PrivateXServer
{
public:
    enum WindowManager { WithoutWindowManager, WithWindowManager };

    explicit PrivateXServer(QSize screen, WindowManager manager = WithWindowManager)
    {
        // Xvfb writes the display number it took to the descriptor it is given, its output here.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!QTest::qWaitFor([this] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; },
                             10000))
            return;
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        m_display = u':' + QString::fromLatin1(number);
        if (manager == WithWindowManager)
            startWindowManager();
    }
    ~PrivateXServer()
    {
        stop();
        m_windowManager.kill();
        m_windowManager.waitForFinished();
    }

    bool isRunning() const { return !m_display.isEmpty() && m_server.state() == QProcess::Running; }
    QString display() const { return m_display; }
    // This environment with the programs' display set to this server.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        return environment;
    }
    // Runs a program on this display and returns what it printed.
    QString run(const QString &program, const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        p.waitForFinished(15000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Ends the server at once, as a display server that goes away.
    void stop()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

private:
    void startWindowManager()
    {
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.start(QStringLiteral("openbox"), {});
        // Ready once it has claimed the screen's EWMH check window.
        QTest::qWaitFor(
            [this] {
                return run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            10000);
    }

    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};
