#include "SourceFilter.h"

#include "files/StorageError.h"

#include <QRegularExpression>

namespace {

QString fileNamePart(const QString &entry)
{
    qsizetype last = -1;
    for (const QChar separator : {u'\\', u':', u'/'})
        last = qMax(last, entry.lastIndexOf(separator));
    return entry.sliced(last + 1);
}

} // namespace

bool IsSourceAllowed(const QStringList &appsNotToStore, const QString &source)
{
    bool allowed = true;
    // Every entry is compiled, so a broken one is reported whatever the source.
    for (const QString &entry : appsNotToStore) {
        const QString pattern = fileNamePart(entry);
        // An entry naming only a folder would otherwise match every source.
        if (pattern.trimmed().isEmpty())
            continue;
        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid()) {
            throw StorageError(QStringLiteral("The entry \"%1\" of the applications not to store is not a valid "
                                              "regular expression: %2.")
                                   .arg(entry, expression.errorString()));
        }
        if (expression.match(source).hasMatch())
            allowed = false;
    }
    return allowed;
}
