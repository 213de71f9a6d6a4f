// The preview pane showing large items: plain texts of 5 MB, of 50 MB, of 1 MB in a single line and
// of 100,000 short lines, a 1 MB rich text and an HTML page, each
// from a clear pane to the display painted (the HTML page: loaded); the longest time the event
// loop stood still meanwhile and while the rest of a long text went in; and the time to build a
// long text whole. In process, on the offscreen platform unless another is chosen. How to run
// it: README.md.
#include "BenchTiming.h"

#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "formats/html/HtmlFormat.h"
#include "platform/fake/ScriptedDialogs.h"
#include "views/preview/PageView.h"
#include "views/preview/PreviewPane.h"
#include "views/preview/WebEngineSetup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>

namespace {

// One pane serves all cases: each run empties it, then shows the item while TimeRepeated takes the
// total time and a StallWatch the longest gap in the event loop. Text cases go on to two more
// figures: the stalls while the event loop puts in the rest of the text, and the time when
// finishLoading() is called straight after showing. An HTML page stops after the first part, but
// has to be waited for, both when shown and when cleared. The watch ticks only while events are
// processed, so where that happens in a step shapes what it reports.
constexpr double kGoalMs = 200;
constexpr int kPageWaitMs = 30000;
// The span watched after a text is shown; a stall later than this does not enter the figure.
constexpr int kAfterwardsMs = 1500;

// The length is a minimum: whole words are added until it is reached, so the text runs over by
// less than one word and its separator, which the extra 100 characters reserved cover.
QString wordsOfLength(qsizetype length, bool lineBreaks = true)
{
    static const QStringList words = QStringLiteral("the quick brown fox jumps over a lazy dog caf\u00e9 \u00fcber "
                                                    "https://example.org/page clipboard history item preview")
                                         .split(u' ');
    QString text;
    text.reserve(length + 100);
    for (int i = 0; text.size() < length; ++i) {
        text += words[i % words.size()];
        // Every thirteenth word ends a line. As there are 16 words in the list, lines start at
        // different words and repeat only after 16 lines (208 words). Without line breaks the
        // whole text is a single paragraph.
        text += lineBreaks && i % 13 == 12 ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    return text;
}

// Paragraphs of runs in several fonts, sizes and colours, with a list and a table now and then.
QString richTextOfLength(qsizetype length)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                                 "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
                                 "{\\*\\listtable{\\list{\\listlevel\\levelnfc23}\\listid1}}"
                                 "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\r\n");
    for (int i = 0; rtf.size() < length; ++i) {
        // Turns 39, 79 and so on give a table row in place of a paragraph.
        if (i % 40 == 39) {
            rtf += QStringLiteral(
                "\\trowd\\cellx2000\\cellx4000\\pard\\intbl cell one\\cell\\pard\\intbl {\\b two}\\cell\\row\r\n");
            continue;
        }
        // Of each ten turns the first three are list paragraphs and the others justified, indented
        // ones. \pard resets the paragraph's properties, so neither the list nor a table cell
        // before it carries over.
        rtf += i % 10 < 3 ? QStringLiteral("\\pard\\ls1 ") : QStringLiteral("\\pard\\qj\\li360 ");
        rtf +=
            QStringLiteral("{\\f0\\fs20 Plain words of a paragraph, }{\\f1\\fs24\\b bold }{\\i italic \\u233?t\\u233? }"
                           "{\\cf1 red }{\\ul\\cf2 underlined} and some more text to fill the line.\\par\r\n");
    }
    // Closes the group that the header opened; without it the document would be cut short.
    return rtf + u'}';
}

// Many paragraphs with little in them: 100,000 lines come to only 1,188,890 characters, so the
// number of lines weighs more here than the amount of text.
QString shortLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    return text;
}

QString htmlItem()
{
    QString body;
    // Both places marked %1 are filled by the one arg() call, so each paragraph has a link of its
    // own.
    for (int i = 0; i < 400; ++i)
        body +=
            QStringLiteral("<p>Paragraph %1 with <b>bold</b>, <i>italic</i> and <a href=\"https://example.org/%1\">a "
                           "link</a>.</p>")
                .arg(i);
    return QString::fromUtf8(HtmlFormatFromMime(("<html><body>" + body + "</body></html>").toUtf8(),
                                                QStringLiteral("https://example.org/")));
}

// The longest gap between ticks of a fast timer: how long the window could not react.
class StallWatch
{
public:
    StallWatch()
    {
        // With a tick every 5 ms, the figure stays around 5 ms even when nothing blocks; only
        // values well above that show a stall.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The clock restarts at each tick, so it always holds the time since the last one, and
            // the longest such gap is kept.
            m_longest = std::max(m_longest, double(m_clock.nsecsElapsed()) / 1e6);
            m_clock.restart();
        });
    }
    // Clears the last result, so one watch can serve any number of runs.
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    // Counts the gap still open as well. If code blocks for 120 ms and stop() follows before
    // another tick, no tick has recorded it: the longest gap may read 5 ms, and the clock supplies
    // the 120.
    double stop()
    {
        m_timer.stop();
        return std::max(m_longest, double(m_clock.nsecsElapsed()) / 1e6);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};

struct Case
{
    const char *name;
    ItemRecord item;
};

void report(const char *what, const Timing &timing)
{
    std::printf("  %-44s median %7.1f ms   min %7.1f   max %7.1f\n", what, timing.median, timing.min, timing.max);
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform and the web engine both have to be set up before the QApplication is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWebEngine();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption repetitionsOption(QStringLiteral("repetitions"), QStringLiteral("Timed runs per figure."),
                                               QStringLiteral("n"), QStringLiteral("7"));
    parser.addOption(repetitionsOption);
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Only the cases whose name holds this."),
                                        QStringLiteral("words"));
    parser.addOption(onlyOption);
    parser.process(app);
    // Text that is not a number converts to 0; at least one run keeps the lists handed to
    // Summarize from being empty.
    const int repetitions = std::max(1, parser.value(repetitionsOption).toInt());

    QTemporaryDir program;
    ScriptedDialogs dialogs;
    AppContext context(dialogs);
    context.folders = DataFolders::forExecutableFolder(program.path());
    QDir().mkpath(context.folders.temp);
    PreviewPane pane(context);
    pane.resize(600, 700);
    pane.show();
    if (!QTest::qWaitForWindowExposed(&pane))
        return 1;

    const auto item = [](qint32 contentType, const char *caption, const QString &content) {
        ItemRecord record;
        record.contentType = contentType;
        record.caption = QString::fromLatin1(caption);
        record.theContent = content;
        return record;
    };
    // All contents are built here, before any timing, even those that the option leaves out. 5 <<
    // 20 is 5,242,880 characters, which take twice as many bytes in memory as UTF-16.
    const std::vector<Case> cases{
        {"plain text, 5 MB", item(ContentCode::Text, "plain text", wordsOfLength(5 << 20))},
        {"plain text, 1 MB in one line", item(ContentCode::Text, "one line", wordsOfLength(1 << 20, false))},
        {"plain text, 50 MB", item(ContentCode::Text, "plain text", wordsOfLength(50 << 20))},
        {"plain text, 100,000 short lines", item(ContentCode::Text, "short lines", shortLines(100000))},
        {"rich text (RTF), 1 MB", item(ContentCode::RichText, "rich text", richTextOfLength(1 << 20))},
        {"HTML item", item(ContentCode::Html, "HTML item", htmlItem())},
    };

    std::printf("bench_preview (%s build), %d runs each, pane 600 x 700\n", STOWIT_BUILD_TYPE, repetitions);
    StallWatch watch;
    for (const Case &c : cases) {
        // Without the option the value is empty, which every name contains, so all cases run. The
        // match is case-sensitive: "HTML" finds the page, "html" does not.
        if (!QString::fromLatin1(c.name).contains(parser.value(onlyOption)))
            continue;
        const bool isText = c.item.contentType != ContentCode::Html;
        std::printf("%s (%lld characters)\n", c.name, static_cast<long long>(c.item.theContent.toString().size()));
        // Does nothing for the texts. The browser is asked for on each call, as the pane may not
        // have one yet.
        const auto waitForPage = [&] {
            if (PageView *view = isText ? nullptr : pane.browser())
                view->waitUntilLoaded(kPageWaitMs);
        };
        // Finishes clearing completely, a page's loading and the deletion of old documents
        // included, so that none of it is charged to the next timed step.
        const auto clearPane = [&] {
            pane.clear();
            waitForPage();
            QCoreApplication::processEvents();
            // Outside a running event loop, documents let go of are deleted only when asked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        std::vector<double> stalls;
        const Timing shown = TimeRepeated(repetitions, clearPane, [&] {
            watch.start();
            pane.showItem(c.item);
            waitForPage();
            // repaint() paints at once instead of queueing the painting, so the display is
            // complete before the time is taken.
            pane.textBox()->viewport()->repaint();
            QCoreApplication::processEvents();
            stalls.push_back(watch.stop());
        });
        stalls.erase(stalls.begin()); // the warm-up run's
        report("shown", shown);
        report("longest stall until shown", Summarize(stalls));
        std::printf("  goal < %.0f ms: %s\n", kGoalMs, shown.median < kGoalMs ? "met" : "NOT MET");
        if (!isText)
            continue;
        std::vector<double> afterwards;
        for (int i = 0; i < repetitions; ++i) {
            clearPane();
            pane.showItem(c.item);
            // Started only after showItem() has returned, so its own time is left out. qWait()
            // runs the event loop, which lets the rest go in and the watch tick.
            watch.start();
            QTest::qWait(kAfterwardsMs);
            afterwards.push_back(watch.stop());
        }
        report("longest stall while the rest goes in", Summarize(afterwards));
        report("whole text built at once", TimeRepeated(repetitions, clearPane, [&] {
                   pane.showItem(c.item);
                   pane.finishLoading();
               }));
    }
    return 0;
}
