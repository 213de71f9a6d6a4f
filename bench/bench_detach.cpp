// Detached preview windows and the sidebar, in process (offscreen unless another platform is
// chosen): the memory left after 100 windows of a web page and of a picture were opened and
// closed, against the first; the time of a window's cycle; and the sidebar's opening slide, from
// the click to the panel down. How to run it: README.md.
#include "BenchTiming.h"
#include "ProcessMemory.h"

#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "platform/fake/ScriptedDialogs.h"
#include "views/preview/PageView.h"
#include "views/preview/PreviewPane.h"
#include "views/preview/TfrmPreview.h"
#include "views/preview/WebEngineSetup.h"
#include "views/sidebar/TfrmSideBar.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

// Two memory cases and one timing case run one after the other in a single process, so that
// whatever a window leaves behind adds up where it can be read. main builds one AppContext and two
// items; measureCycles sends each item through openAndClose again and again and compares
// residentMB and helperProcesses after the first cycle with the same readings after the last.
// measureSlide then times the sidebar, which needs no context. The goal is printed as met or not
// and does not change the exit code.
constexpr int kPageWaitMs = 30000;
constexpr double kGoalMB = 5;
constexpr double kMB = 1024.0 * 1024.0;

// The web engine's own processes (its zygote and renderers) under this one, with what they hold.
struct Helpers
{
    int count = 0;
    qint64 residentBytes = 0;
};

// Reads /proc once into a map from child to parent, then climbs from each process towards the
// root. Descendants at any depth count: if 500 is a child of 480 and 480 a child of this process,
// both are counted. This process itself is not, because the climb starts at the parent.
Helpers helperProcesses()
{
    QHash<qint64, qint64> parentOf;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Entries of /proc that are not numbers are no processes. In stat the command name stands
        // in parentheses and may hold spaces or parentheses itself, so only the text after the
        // last ')' is split: in " S 480 ..." part 0 is empty, part 1 the state and part 2 the
        // parent, 480.
        if (number && stat.open(QIODevice::ReadOnly))
            parentOf[pid] = QString::fromLatin1(stat.readAll()).section(u')', -1).section(u' ', 2, 2).toLongLong();
    }
    Helpers helpers;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        // The climb stops at this process, at process 1, or at 0, which stands for a parent that
        // is not in the map, such as one that ended while /proc was being read.
        qint64 ancestor = it.value();
        while (ancestor > 1 && ancestor != getpid())
            ancestor = parentOf.value(ancestor, 0);
        if (ancestor == getpid()) {
            ++helpers.count;
            // A negative reading adds nothing instead of lowering the sum. VmRSS includes shared
            // pages, so memory shared between helpers is counted once for each of them.
            helpers.residentBytes += std::max<qint64>(0, ProcessStatusBytesOf(it.key(), "VmRSS"));
        }
    }
    return helpers;
}

// What this process holds once what was freed went back to the system.
double residentMB()
{
    malloc_trim(0);
    return double(ProcessStatusBytes("VmRSS")) / kMB;
}

// Lets the windows closed go, and the engine end what served them.
void settle(int ms)
{
    // deleteLater only posts an event; sending those events here deletes the objects now, before
    // the wait gives the event loop time for the rest.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(ms);
}

struct Case
{
    const char *name;
    ItemRecord item;
};

// Nothing here deletes the window; settle handles the deletions that closing it has posted. Only
// the HTML item waits for its browser, so that the window is not closed while the page is still
// loading.
void openAndClose(AppContext &context, const ItemRecord &item)
{
    TfrmPreview *window = TfrmPreview::CreatePreview(context, item.caption, &item);
    window->show();
    if (item.contentType == ContentCode::Html)
        window->pane()->browser()->waitUntilLoaded(kPageWaitMs);
    window->close();
    // This wait lies inside the timed cycle, so about 10 ms of each time printed are the wait.
    settle(10);
}

// The baseline is taken after the first cycle, so what is loaded once and kept does not count as
// growth: with 100 cycles the difference covers the 99 windows that followed. It needs at least 2
// cycles, which main ensures.
void measureCycles(AppContext &context, const Case &c, int cycles)
{
    std::printf("%s, %d windows opened and closed one after the other\n", c.name, cycles);
    std::vector<double> times;
    double first = 0;
    Helpers helpersAfterFirst;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        QElapsedTimer clock;
        clock.start();
        openAndClose(context, c.item);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (cycle == 1) {
            // The time of this cycle is already stored, so the longer wait does not enter it. The
            // last reading waits just as long, which keeps the two comparable.
            settle(500);
            first = residentMB();
            helpersAfterFirst = helperProcesses();
        }
    }
    settle(500);
    const double last = residentMB();
    const Helpers helpers = helperProcesses();
    const Timing timing = Summarize(times);
    std::printf("  %-44s median %7.1f ms   min %7.1f   max %7.1f\n", "one window, shown and closed", timing.median,
                timing.min, timing.max);
    // The goal holds in both directions: 210.0 MB falling to 204.0 MB prints -6.0 MB and NOT MET.
    std::printf(
        "  resident after the first window %7.1f MB, after the last %7.1f MB: %+.1f MB (goal within %.0f: %s)\n", first,
        last, last - first, kGoalMB, std::abs(last - first) <= kGoalMB ? "met" : "NOT MET");
    std::printf("  web engine processes after the first %d (%.1f MB), after the last %d (%.1f MB)\n",
                helpersAfterFirst.count, double(helpersAfterFirst.residentBytes) / kMB, helpers.count,
                double(helpers.residentBytes) / kMB);
}

void measureSlide(int repetitions)
{
    TfrmSideBar sidebar(std::nullopt);
    sidebar.show();
    QTest::qWaitForWindowExposed(&sidebar);
    // Clicks and blocks until the panel has arrived. The signal has to come after exec has
    // started, since a quit before that has no effect; the connection ends with the loop.
    const auto slide = [&sidebar] {
        QEventLoop loop;
        QObject::connect(&sidebar, &TfrmSideBar::slid, &loop, &QEventLoop::quit);
        sidebar.btnOpenCloseClick();
        loop.exec();
    };
    std::vector<double> opening;
    // Runs from 0 up to and including repetitions: 15 repetitions open the panel 16 times and keep
    // 15 times.
    for (int run = 0; run <= repetitions; ++run) {
        QElapsedTimer clock;
        clock.start();
        slide();     // down
        if (run > 0) // the first is a warm-up
            opening.push_back(double(clock.nsecsElapsed()) / 1e6);
        slide(); // up again, untimed
    }
    const Timing timing = Summarize(opening);
    std::printf("sidebar\n  %-44s median %7.1f ms   min %7.1f   max %7.1f\n", "opening slide, click to open",
                timing.median, timing.min, timing.max);
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is chosen while QApplication is constructed, so the variable has to be set
    // before it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWebEngine();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"),
                                          QStringLiteral("Windows opened and closed per case."), QStringLiteral("n"),
                                          QStringLiteral("100"));
    parser.addOption(cyclesOption);
    const QCommandLineOption repetitionsOption(QStringLiteral("repetitions"), QStringLiteral("Timed slides."),
                                               QStringLiteral("n"), QStringLiteral("15"));
    parser.addOption(repetitionsOption);
    parser.process(app);

    QTemporaryDir program;
    ScriptedDialogs dialogs;
    // Declared after the dialogs it refers to and the temporary folder it works in, so it is
    // destroyed before both.
    AppContext context(dialogs);
    context.folders = DataFolders::forExecutableFolder(program.path());
    QDir().mkpath(context.folders.temp);
    QImage photo(1920, 1080, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    photo.save(context.folders.working + QStringLiteral("photo.png"));

    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < 400; ++i)
        page += QStringLiteral("<p>Paragraph %1 of a <b>captured</b> page with a <a href=\"#x\">link</a>.</p>").arg(i);
    page += QStringLiteral("</body></html>");
    const auto item = [](qint32 contentType, const char *caption, const QString &content) {
        ItemRecord record;
        record.id = contentType;
        record.contentType = contentType;
        record.caption = QString::fromLatin1(caption);
        record.theContent = content;
        return record;
    };
    std::printf("bench_detach (%s build), platform %s\n", STOWIT_BUILD_TYPE,
                qPrintable(QGuiApplication::platformName()));
    // Text that is not a number becomes 0 and is raised to 2, the fewest cycles that give a first
    // and a last reading.
    const int cycles = std::max(2, parser.value(cyclesOption).toInt());
    measureCycles(context, {"web page (HTML item, 30 KB)", item(ContentCode::Html, "page", page)}, cycles);
    measureCycles(context, {"picture (1920 x 1080 PNG)", item(ContentCode::PictureFile, "photo.png", {})}, cycles);
    measureSlide(std::max(1, parser.value(repetitionsOption).toInt()));
    return 0;
}
