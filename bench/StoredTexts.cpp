#include "StoredTexts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <stdexcept>

namespace {

QString contentOf(const QByteArray &jsonLine)
{
    return QJsonDocument::fromJson(jsonLine).object().value(QStringLiteral("TheContent")).toString();
}

} // namespace

StoredTexts FindStoredTexts(const QString &dumpCommand, const QString &workingFolder, const QString &prefix,
                            const QStringList &texts)
{
    const QSet<QString> wanted(texts.begin(), texts.end());
    const QByteArray marker = prefix.toUtf8();
    QSet<QString> found;
    int rows = 0;
    QProcess dump;
    dump.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dump.start(dumpCommand, {QStringLiteral("--items"), workingFolder});
    // A large history prints hundreds of MB: read it as it comes, and parse only likely lines.
    auto takeLines = [&] {
        for (; dump.canReadLine(); ++rows) {
            const QByteArray line = dump.readLine();
            // The program keeps every line of a text followed by CR LF.
            if (line.contains(marker) && wanted.contains(contentOf(line).trimmed()))
                found.insert(contentOf(line).trimmed());
        }
    };
    while (dump.waitForReadyRead(-1))
        takeLines();
    dump.waitForFinished(-1);
    takeLines();
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        throw std::runtime_error("stowit-dump failed on " + workingFolder.toStdString());
    return {rows, int(found.size())};
}
