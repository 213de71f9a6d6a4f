// Owns the CLIPBOARD with several types at once, as a browser or a word processor does, from a
// window with a given title that has the focus. Usage:
//   clipboard-owner [--answer-after-ms=N] [--hang-ms=N] TITLE TYPE=VALUE [TYPE=@FILE ...]
// --answer-after-ms: every request is answered that late (a slow program);
// --hang-ms: at the first request the program stops answering anything for that long, then
// recovers and answers what was asked meanwhile (a program busy in its window thread).
// Data larger than Qt's transfer limit goes through INCR, as any large copy does.
// Prints "ready" once it owns the clipboard; ends when another program takes it over.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Holds up the window thread when a selection request comes, before Qt answers it.
class SlowAnswers : public QAbstractNativeEventFilter
{
public:
    int answerAfterMs = 0;
    int hangMs = 0;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t"
            || (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        QThread::msleep(answerAfterMs + hangMs);
        hangMs = 0;
        return false;
    }
};

// Whether the window manager names this window as the active one (_NET_ACTIVE_WINDOW).
bool isNamedActive(WId window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return true;
    static const char kName[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return true;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::free(atom);
    const bool active = reply && xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t))
                        && *static_cast<xcb_window_t *>(xcb_get_property_value(reply)) == window;
    std::free(reply);
    return active;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SlowAnswers slow;
    QStringList args;
    for (const QString &arg : app.arguments().mid(1)) {
        if (arg.startsWith(QStringLiteral("--answer-after-ms=")))
            slow.answerAfterMs = arg.section(u'=', 1).toInt();
        else if (arg.startsWith(QStringLiteral("--hang-ms=")))
            slow.hangMs = arg.section(u'=', 1).toInt();
        else
            args << arg;
    }
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: clipboard-owner [--answer-after-ms=N] [--hang-ms=N] TITLE TYPE=VALUE [TYPE=@FILE ...]\n");
        return 2;
    }
    app.installNativeEventFilter(&slow);
    QLabel window(args.first());
    window.setWindowTitle(args.first());
    window.resize(300, 80);
    window.show();
    window.activateWindow();

    auto *data = new QMimeData;
    for (const QString &pair : args.mid(1)) {
        // A MIME parameter (";charset=utf-16") belongs to the type.
        qsizetype split = pair.indexOf(u'=');
        if (pair.left(split).contains(u';'))
            split = pair.indexOf(u'=', split + 1);
        const QString type = pair.left(split);
        const QString value = pair.mid(split + 1);
        QByteArray bytes = value.toUtf8();
        if (value.startsWith(u'@')) {
            QFile file(value.mid(1));
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            bytes = file.readAll();
        }
        data->setData(type, bytes);
    }
    // The copy happens once the window has the focus and the window manager says so (the
    // program under test reads the active window from the root window), as a user's copy does.
    QElapsedTimer waited;
    waited.start();
    while (!(window.isActiveWindow() && isNamedActive(window.winId())) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
