// Watches the folder it is given, tells what the watch says, saves a file in it and tells the
// change seen; for the test of the system's watch limit, run where that limit is low.
#include "platform/linux/InotifyFileChangePort.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString root = QCoreApplication::arguments().value(1) + u'/';
    InotifyFileChangePort port;
    const auto say = [](const QString &line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    QObject::connect(&port, &FileChangePort::limitReached, &app, [&](qint64 unwatched, const QString &setting) {
        say(QStringLiteral("limit %1 %2").arg(unwatched).arg(setting));
    });
    QObject::connect(&port, &FileChangePort::settled, &app, [&](qint64 watched) {
        say(QStringLiteral("settled %1").arg(watched));
        QFile file(root + QStringLiteral("a.txt"));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    });
    QObject::connect(&port, &FileChangePort::changed, &app, [&](quint32 code, const QString &path) {
        if (code == FileChange::UpdateItem) {
            say(QStringLiteral("changed %1 %2").arg(code, 0, 16).arg(path.mid(root.size())));
            app.quit();
        }
    });
    if (!port.start({{root}, true, {}}))
        return 1;
    QTimer::singleShot(10000, &app, [&] { app.exit(2); });
    return app.exec();
}
