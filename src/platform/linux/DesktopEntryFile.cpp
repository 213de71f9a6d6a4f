/*
 * Writes desktop entry files and reads the program back out of their Exec line. Writing applies
 * three layers in order: quoting with backslashes, doubling of "%", then the string escape of the
 * whole value; programOf() takes off the string escape first, then the doubled "%", and the quotes
 * last. A change in one direction needs its match in the other, or a path with special characters
 * no longer comes back the same.
 */
#include "DesktopEntryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Inside a quoted Exec argument these four are escaped with a backslash.
constexpr QStringView kQuotedSpecials = u"\"`$\\";
// Outside quotes an argument may hold none of these.
constexpr QStringView kReserved = u" \t\n\"'\\><~|&;$*?#()`=%";

// String values of a desktop entry escape the backslash once more and write no line break.
QString escapeString(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return escaped;
}

QString unescapeString(const QString &value)
{
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            // An unknown escape gives the character after the backslash, which also turns a
            // doubled backslash into one.
            plain += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next == u's' ? QChar(u' ') : next;
        } else {
            plain += value[i];
        }
    }
    return plain;
}

} // namespace

QString DesktopEntryFile::execValue(const QString &program)
{
    // An empty program is written as a pair of quotes, so that the argument still exists.
    bool needsQuotes = program.isEmpty();
    for (const QChar c : program)
        needsQuotes = needsQuotes || kReserved.contains(c);
    QString argument;
    if (!needsQuotes) {
        argument = program;
    } else {
        argument = u'"';
        for (const QChar c : program) {
            if (kQuotedSpecials.contains(c))
                argument += u'\\';
            argument += c;
        }
        argument += u'"';
    }
    // "%" starts a field code; a literal one is doubled.
    argument.replace(u'%', QStringLiteral("%%"));
    // For the program /opt/a b$c the quoted form is "/opt/a b\$c", and here its backslash doubles:
    // "/opt/a b\\$c".
    return escapeString(argument);
}

QString DesktopEntryFile::programOf(const QString &execValue)
{
    const QString line = unescapeString(execValue).trimmed().replace(QStringLiteral("%%"), QStringLiteral("%"));
    // Without quotes the program ends at the first space; arguments after it are dropped.
    if (!line.startsWith(u'"'))
        return line.section(u' ', 0, 0);
    QString program;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == u'"')
            return program;
        // The backslash is skipped only before a character that quoting escapes; before another it
        // belongs to the path.
        if (line[i] == u'\\' && i + 1 < line.size() && kQuotedSpecials.contains(line[i + 1]))
            ++i;
        program += line[i];
    }
    return {}; // the closing quote is missing
}

QString DesktopEntryFile::programInFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // An Exec line in another group, such as an action's, is passed over.
        if (line.startsWith(u'['))
            inMainGroup = line == u"[Desktop Entry]";
        else if (inMainGroup && line.startsWith(QStringLiteral("Exec=")))
            return programOf(line.mid(5));
    }
    return {};
}

bool DesktopEntryFile::write(const QString &path, const Entry &entry, QString *error)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapeString(entry.name) + u'\n';
    text += QStringLiteral("Comment=") + escapeString(entry.comment) + u'\n';
    text += QStringLiteral("Exec=") + execValue(entry.program) + u'\n';
    if (!entry.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + escapeString(entry.workingFolder) + u'\n';
    text += QStringLiteral("Terminal=false\n");

    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // The steps stop at the first failure; without commit() the QSaveFile leaves a file already at
    // the path as it was.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}
