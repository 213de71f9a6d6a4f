// Converts a working folder and dies without cleaning up once `after` items are done: the
// conversion test looks at what an interrupted conversion leaves behind. Items follow as
// "f:caption" (a file) or "d:caption" (a folder).
#include "core/SideFileConversion.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QString working = args[1];
    const bool toZipped = args[2] == u"zip";
    const int after = args[3].toInt();
    QList<SideFileConversion::Item> items;
    for (const QString &item : args.mid(5))
        items.append({item.mid(2), item.startsWith(u"d:") ? SideKind::Folder : SideKind::File});
    SideFileConversion conversion{working, working + args[4], working + args[4] + QStringLiteral("Temp/"), items, {}};
    conversion.progress = [after](int done, int) {
        if (done >= after)
            std::_Exit(9);
        return true;
    };
    conversion.run(toZipped);
    return 0;
}
