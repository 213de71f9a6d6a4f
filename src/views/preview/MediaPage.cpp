/*
 * Builds a small HTML page around one media file and saves it. MediaPage picks the embed element
 * by the file name's suffix without opening the file; SaveMediaPage writes the result and returns
 * its path.
 */
#include "MediaPage.h"
#include "storage/PrivateFiles.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString kPlayerDownloadPage = QStringLiteral("https://www.microsoft.com/windows/windowsmedia/download/");

QString attribute(const QString &value)
{
    // toHtmlEscaped also escapes double quotes, so the value cannot end its attribute early.
    return u'"' + value.toHtmlEscaped() + u'"';
}

} // namespace

QString MediaPage(const QString &path)
{
    QStringList parts;
    parts << QStringLiteral("<html><body><div align=\"center\"><br/><br/>");
    const QString source = attribute(path);
    if (QFileInfo(path).suffix() == u"swf") {
        parts << QStringLiteral("<EMBED SRC=") + source + QStringLiteral(" autostart=\"FALSE\"><br/><br/>");
    } else {
        parts << QStringLiteral("<embed LOOP=\"false\" autostart=\"false\" name=\"RAOCXplayer\" src=") + source
                + QStringLiteral(" type=\"application/x-mplayer2\" ShowControls=\"1\" ShowStatusBar=\"1\" "
                                 "AutoSize=\"true\" EnableContextMenu=\"0\" DisplaySize=\"0\" pluginspage=")
                + attribute(kPlayerDownloadPage) + QStringLiteral("></embed>");
    }
    parts << QStringLiteral("</div></body></html>");
    return parts.join(u'\n') + u'\n';
}

QString SaveMediaPage(const QString &page, const QString &settingsFolder)
{
    // The name is joined on directly, so settingsFolder must end with a separator.
    const QString path = settingsFolder + QStringLiteral("playable.html");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.setPermissions(kPrivateFile);
    file.write(page.toLocal8Bit());
    // QSaveFile collects the data in a temporary file; commit() puts it in place, or fails if an
    // earlier write failed and leaves the old page as it was.
    return file.commit() ? path : QString();
}
