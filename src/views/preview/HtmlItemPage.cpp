#include "HtmlItemPage.h"

#include "files/PrivateFiles.h"

#include <QSaveFile>
#include <QStringList>

namespace {

// The number after the key on the first line that holds the key (any case); -1 without one.
qsizetype headerNumber(const QStringList &lines, QLatin1String key)
{
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(key, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        bool ok = false;
        const qsizetype value = line.mid(at + key.size()).trimmed().toLongLong(&ok);
        return ok ? value : -1;
    }
    return -1;
}

bool writeWithBom(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(kPrivateFile);
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

QString HtmlItemPage(const QString &storedContent)
{
    const QStringList lines = storedContent.split(QStringLiteral("\r\n"));
    QString page = lines.join(QStringLiteral("\r\n"));
    const qsizetype start = headerNumber(lines, QLatin1String("starthtml:"));
    const qsizetype end = headerNumber(lines, QLatin1String("endhtml:"));
    // The stored text's line breaks were made CR LF when it was kept, which moves the end of the
    // markup away from EndHTML: the document runs to the end of the content.
    if (start >= 0 && end >= 0 && start < page.size())
        page = page.mid(start);
    page = page.trimmed();
    // The markers go with the line breaks that Windows programs put around them, if any.
    page.remove(QStringLiteral("\r\n<!--StartFragment-->"));
    page.remove(QStringLiteral("<!--EndFragment-->\r\n"));
    page.remove(QStringLiteral("<!--StartFragment-->"));
    page.remove(QStringLiteral("<!--EndFragment-->"));
    const qsizetype html = page.indexOf(QLatin1String("<html>"));
    if (html >= 0)
        page.replace(html, 6,
                     QStringLiteral("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                    "charset=UTF-8\" /></head>"));
    return page;
}

QString SaveHtmlItemPage(const QString &page, const QString &settingsFolder)
{
    for (const QString &name : {QStringLiteral("hItem.html"), QStringLiteral("hItem1.html")}) {
        const QString path = settingsFolder + name;
        if (writeWithBom(path, page))
            return path;
    }
    return {};
}
