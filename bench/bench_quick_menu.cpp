// Time from the hot key's press to the quick menu on screen, with the real program on a history
// of N items, on a private X server. How to run it: README.md.
#include "BenchTiming.h"
#include "PrivateDisplay.h"
#include "ProgramFolder.h"
#include "ProgramProcess.h"
#include "WindowWatch.h"

#include "core/ScrambledFile.h"
#include "files/StorageError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <stdexcept>

// Xlib's macros (None, Bool, Status) clash with Qt names: these come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kTimeoutMs = 5000;

QString sibling(const QString &name)
{
    const QString path = QCoreApplication::applicationDirPath() + u'/' + name;
    if (!QFileInfo(path).isExecutable())
        throw std::runtime_error(path.toStdString() + " is missing: build StowIt and stowit-fixture");
    return path;
}

// Presses and lets go of the keys, the first ones held while the last is pressed.
void pressKeys(Display *dpy, std::initializer_list<KeySym> keys)
{
    for (KeySym key : keys)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), True, CurrentTime);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, *it), False, CurrentTime);
    XFlush(dpy);
}

// Waits for a pop-up window (override-redirect) on the root window to be mapped, or unmapped
// when `mapped` is false. Returns its id, or 0 after the time-out.
Window waitForPopup(Display *dpy, bool mapped)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kTimeoutMs) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (mapped && event.type == MapNotify && event.xmap.override_redirect)
                return event.xmap.window;
            if (!mapped && event.type == UnmapNotify)
                return event.xunmap.window;
        }
        QThread::usleep(200);
    }
    return 0;
}

void drain(Display *dpy)
{
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent event;
        XNextEvent(dpy, &event);
    }
}

// One press of the hot key: ms until the menu is mapped; the menu is closed again.
double timeOnePopup(Display *dpy)
{
    drain(dpy);
    QElapsedTimer clock;
    clock.start();
    pressKeys(dpy, {XK_Control_L, XK_Alt_L, XK_v});
    if (!waitForPopup(dpy, true))
        throw std::runtime_error("the quick menu did not open");
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    pressKeys(dpy, {XK_Escape});
    waitForPopup(dpy, false);
    return ms;
}

void copyText(const QByteArray &text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard"});
    xclip.write(text);
    xclip.closeWriteChannel();
    xclip.waitForFinished();
}

void printRow(const char *what, int items, const Timing &t)
{
    std::printf("%-42s %8d %10.1f %10.1f %10.1f\n", what, items, t.median, t.min, t.max);
}

void measure(const QString &fixture, int items, int rounds)
{
    ProgramFolder folder(sibling(QStringLiteral("StowIt")), fixture);
    SaveScrambledText(
        {QStringLiteral("[General Settings]"), QStringLiteral("HotKey=CTRL+ALT+V"), QStringLiteral("StartWizard=0")},
        folder.dataFolder() + QStringLiteral("kvScrapbookSettings/kvScrapbookSettings.stm"));
    WindowWatch windows;
    ProgramProcess program(folder.executable(), folder.logFile());
    program.startUntilShown(windows, QStringLiteral("Stow.It 2.3.2"), 120000);
    QThread::msleep(1000);

    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        throw std::runtime_error("no display");
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    std::vector<double> rebuilt;
    std::vector<double> unchanged;
    timeOnePopup(dpy); // warm-up: the first menu ever shown
    for (int round = 0; round < rounds; ++round) {
        // A copy changes the history: the next popup builds the menu anew.
        copyText("quick menu round " + QByteArray::number(round));
        QThread::msleep(700);
        rebuilt.push_back(timeOnePopup(dpy));
        unchanged.push_back(timeOnePopup(dpy));
    }
    XCloseDisplay(dpy);
    printRow("hot key -> menu mapped, menu rebuilt", items, Summarize(rebuilt));
    printRow("hot key -> menu mapped, menu as built", items, Summarize(unchanged));
    program.terminate(60000);
}

} // namespace

int main(int argc, char *argv[])
{
    EnsurePrivateDisplay(argc, argv);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the quick menu of StowIt on a private X server."));
    parser.addHelpOption();
    const QCommandLineOption itemsOption(QStringLiteral("items"), QStringLiteral("History sizes."),
                                         QStringLiteral("N,N"), QStringLiteral("1000,100000"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Presses per size (default 20)."),
                                          QStringLiteral("R"), QStringLiteral("20"));
    parser.addOptions({itemsOption, roundsOption});
    parser.process(app);
    const int rounds = parser.value(roundsOption).toInt();
    try {
        QTemporaryDir store;
        std::printf("build: %s\n%-42s %8s %10s %10s %10s\n", STOWIT_BUILD_TYPE, "ms", "items", "median", "min", "max");
        for (const QString &size : parser.value(itemsOption).split(u',', Qt::SkipEmptyParts)) {
            const int items = size.toInt();
            measure(
                FixtureFolder(store.path(), sibling(QStringLiteral("stowit-fixture")), QStringLiteral("mix"), items),
                items, rounds);
        }
    } catch (const StorageError &error) {
        std::fprintf(stderr, "bench_quick_menu: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_quick_menu: %s\n", error.what());
        return 1;
    }
    return 0;
}
