// Prints what a working folder holds, for scripts and tests: the item table (one JSON object per
// item, in table order) and the settings document (sections -> keys -> values). Never writes.
#include "core/DataFolders.h"
#include "core/ScrambledFile.h"
#include "core/SettingsDocument.h"
#include "files/StorageError.h"
#include "storage/ItemTableStream.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace {

// Turns one stored value into JSON by the declared type of its field, not by what the QVariant
// happens to hold.
QJsonValue jsonValue(const FieldDescriptor &field, const QVariant &value)
{
    switch (field.type) {
    case FieldType::DateTime: {
        // Local time without an offset gives dates the same form as the fixed text below, such as
        // 2024-03-14T10:00:00. Qt::ISODate drops the milliseconds.
        const QDateTime when = value.toDateTime();
        // A null date-time is the date-time origin.
        return when.isValid() ? when.toLocalTime().toString(Qt::ISODate) : QStringLiteral("1899-12-30T00:00:00");
    }
    case FieldType::Int32:
    case FieldType::Int64: return value.toLongLong();
    case FieldType::Bool: return value.toBool();
    case FieldType::Double: return value.toDouble();
    case FieldType::String:
    case FieldType::Memo: return value.toString();
    }
    // Reached only for a type without a case above; the value is then printed as null.
    return {};
}

// Fields and row values are paired by position, so a row must hold at least as many values as the
// table has fields. QJsonObject orders its keys by name, so the output does not follow the order
// of the fields.
void printItems(QTextStream &out, const QString &path)
{
    const StoredTable table = ReadStoredTable(LoadScrambledBytes(path));
    for (const auto &row : table.rows) {
        QJsonObject item;
        for (size_t f = 0; f < table.fields.size(); ++f)
            item.insert(table.fields[f].name, jsonValue(table.fields[f], row[f]));
        // Compact JSON escapes line breaks inside strings, so a memo of several lines still takes
        // one line of output and scripts can read item by item.
        out << QJsonDocument(item).toJson(QJsonDocument::Compact) << '\n';
    }
}

void printSettings(QTextStream &out, const QString &path)
{
    SettingsDocument settings;
    LoadSettingsFile(settings, path);
    QJsonObject sections;
    for (const QString &section : settings.sectionNames()) {
        // A section without entries is still printed, as an empty object.
        QJsonObject keys;
        for (const auto &[key, value] : settings.entries(section))
            keys.insert(key, value);
        sections.insert(section, keys);
    }
    out << QJsonDocument(sections).toJson(QJsonDocument::Compact) << '\n';
}

int usage()
{
    std::fprintf(stderr, "usage: stowit-dump [--items | --settings] WORKING_FOLDER\n"
                         "  Prints the item table (one JSON object per line), then the settings as one JSON object.\n");
    return 2;
}

} // namespace

// Exit codes: 0 when all that was asked for is printed, 1 for a storage error, 2 for wrong
// arguments.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool items = true;
    bool settings = true;
    // An option counts only as the first argument and switches the other part off; without one,
    // both parts are printed.
    if (!args.isEmpty() && args.first() == u"--items") {
        settings = false;
        args.removeFirst();
    } else if (!args.isEmpty() && args.first() == u"--settings") {
        items = false;
        args.removeFirst();
    }
    if (args.size() != 1)
        return usage();
    // The lambda lets folders be const although switchWorkingFolder has to change it first.
    const DataFolders folders = [&] {
        DataFolders f;
        f.switchWorkingFolder(args.first());
        return f;
    }();
    QTextStream out(stdout);
    try {
        if (items) {
            // Checked before reading, so a missing table is reported with its path.
            if (!QFileInfo(folders.itemTableFile()).isFile())
                throw StorageError(QStringLiteral("No item table at %1").arg(folders.itemTableFile()));
            printItems(out, folders.itemTableFile());
        }
        if (settings) {
            // With both parts asked for, the items are already written by now, so a missing
            // settings file gives exit code 1 after useful output.
            if (!QFileInfo(folders.settingsFile()).isFile())
                throw StorageError(QStringLiteral("No settings file at %1").arg(folders.settingsFile()));
            printSettings(out, folders.settingsFile());
        }
    } catch (const StorageError &error) {
        // QTextStream keeps text in its own buffer, so this sends out the items printed so far
        // before the error message is written.
        out.flush();
        std::fprintf(stderr, "stowit-dump: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
