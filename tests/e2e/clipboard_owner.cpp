// Owns the CLIPBOARD with several types at once, as a browser or a word processor does, from a
// window with a given title that has the focus. Usage:
//   clipboard-owner TITLE TYPE=VALUE [TYPE=@FILE ...]
// Prints "ready" once it owns the clipboard; ends when another program takes it over.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: clipboard-owner TITLE TYPE=VALUE [TYPE=@FILE ...]\n");
        return 2;
    }
    QLabel window(args.first());
    window.setWindowTitle(args.first());
    window.resize(300, 80);
    window.show();
    window.activateWindow();

    auto *data = new QMimeData;
    for (const QString &pair : args.mid(1)) {
        const QString type = pair.section(u'=', 0, 0);
        const QString value = pair.section(u'=', 1);
        QByteArray bytes = value.toUtf8();
        if (value.startsWith(u'@')) {
            QFile file(value.mid(1));
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            bytes = file.readAll();
        }
        data->setData(type, bytes);
    }
    // The copy happens once the window has the focus, as a user's copy does.
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow() && waited.elapsed() < 5000)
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
