/*
 * Turns a GridLayout into compact JSON text and back, and builds the designed layout from the
 * column specs. Both directions go through paired helpers for columns, operators and values, so a
 * helper must be changed together with its counterpart. Model column numbers are not stored; they
 * are written as names and looked up again on reading. A wrong format or version makes reading
 * throw, while a single entry with an unknown column or operator is dropped and the rest kept.
 */
#include "GridLayout.h"

#include "CellValues.h"
#include "GridColumns.h"

#include "files/StorageError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kFormat = QStringLiteral("Stow.it grid layout");
// Reading accepts this number only, so raising it makes layouts stored under the former one throw
// in ReadGridLayout().
constexpr int kVersion = 1;
const QString kInDateRange = QStringLiteral("in date range");

QString columnName(int modelColumn)
{
    const GridColumnSpec *spec = FindColumn(TableViewColumns(), modelColumn);
    return spec ? spec->name : QString();
}

// -1 for a name the table view does not have.
int columnOf(const QString &name)
{
    const GridColumnSpec *spec = FindColumn(TableViewColumns(), name);
    return spec ? spec->modelColumn : -1;
}

// InDateRange has no English text, so it gets a name of its own. The names are stored: a changed
// text in FilterOperatorText() makes conditions written with the old one unknown on reading.
QString operatorName(FilterOperator op)
{
    return op == FilterOperator::InDateRange ? kInDateRange : FilterOperatorText(op);
}

std::optional<FilterOperator> operatorNamed(const QString &name)
{
    if (name == kInDateRange)
        return FilterOperator::InDateRange;
    // This works only while InDateRange is the last enumerator. An operator added after it would
    // be written by operatorName() but not found here, and its condition would be lost on reading.
    for (int op = 0; op < int(FilterOperator::InDateRange); ++op) {
        if (FilterOperatorText(FilterOperator(op)) == name)
            return FilterOperator(op);
    }
    return std::nullopt;
}

QJsonValue valueToJson(int column, FilterOperator op, const QVariant &value)
{
    if (!value.isValid())
        return QJsonValue::Null;
    const auto field = ItemField(column);
    if (IsTextField(field))
        return value.toString();
    // An InDateRange value is a DateRange and not a moment, so it falls through and is written as
    // a number. Moments are stored in UTC: 10:00 at two hours ahead becomes 08:00 with a trailing
    // Z.
    if (IsDateField(field) && op != FilterOperator::InDateRange)
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    return value.toDouble();
}

// Undoes valueToJson(). The column and operator choose the type, since the JSON does not tell a
// date from a text. Null and a missing entry both give an invalid QVariant.
QVariant valueFromJson(int column, FilterOperator op, const QJsonValue &json)
{
    if (json.isNull() || json.isUndefined())
        return {};
    const auto field = ItemField(column);
    if (IsTextField(field))
        return json.toString();
    if (op == FilterOperator::InDateRange)
        return json.toInt();
    if (IsDateField(field))
        return QDateTime::fromString(json.toString(), Qt::ISODateWithMs);
    return json.toDouble();
}

QJsonArray sortsToJson(const std::vector<ColumnSort> &sorts)
{
    QJsonArray array;
    for (const ColumnSort &sort : sorts)
        array.append(
            QJsonObject{{"column", columnName(sort.column)}, {"descending", sort.order == Qt::DescendingOrder}});
    return array;
}

// The array order is the order of precedence, and dropping an unknown column leaves the others in
// theirs. Without a "descending" entry a column reads as ascending.
std::vector<ColumnSort> sortsFromJson(const QJsonArray &array)
{
    std::vector<ColumnSort> sorts;
    for (const QJsonValue &entry : array) {
        const int column = columnOf(entry[QLatin1String("column")].toString());
        if (column >= 0)
            sorts.push_back(
                {column, entry[QLatin1String("descending")].toBool() ? Qt::DescendingOrder : Qt::AscendingOrder});
    }
    return sorts;
}

QJsonObject groupToJson(const FilterGroup &group)
{
    QJsonArray conditions;
    for (const FilterCondition &c : group.conditions) {
        conditions.append(QJsonObject{{"column", columnName(c.column)},
                                      {"operator", operatorName(c.op)},
                                      {"value", valueToJson(c.column, c.op, c.value)},
                                      {"value2", valueToJson(c.column, c.op, c.value2)}});
    }
    QJsonArray groups;
    for (const FilterGroup &g : group.groups)
        groups.append(groupToJson(g));
    return {{"join", group.join == FilterJoin::Or ? "or" : "and"}, {"conditions", conditions}, {"groups", groups}};
}

// Inner groups are read by recursion. A join other than "or" counts as And. From a Caption
// condition and one on an unknown column, only the Caption condition is left.
FilterGroup groupFromJson(const QJsonObject &object)
{
    FilterGroup group;
    group.join = object[QLatin1String("join")].toString() == u"or" ? FilterJoin::Or : FilterJoin::And;
    for (const QJsonValue &entry : object[QLatin1String("conditions")].toArray()) {
        const int column = columnOf(entry[QLatin1String("column")].toString());
        const auto op = operatorNamed(entry[QLatin1String("operator")].toString());
        if (column < 0 || !op)
            continue;
        group.conditions.push_back({column, *op, valueFromJson(column, *op, entry[QLatin1String("value")]),
                                    valueFromJson(column, *op, entry[QLatin1String("value2")])});
    }
    for (const QJsonValue &entry : object[QLatin1String("groups")].toArray()) {
        FilterGroup inner = groupFromJson(entry.toObject());
        // An inner group left with nothing is dropped as well. The root may still come back empty,
        // which the model takes as no filter.
        if (!inner.isEmpty())
            group.groups.push_back(std::move(inner));
    }
    return group;
}

} // namespace

QByteArray WriteGridLayout(const GridLayout &layout)
{
    QJsonArray columns;
    for (const ColumnLayout &column : layout.columns)
        columns.append(QJsonObject{{"name", column.name}, {"width", column.width}, {"visible", column.visible}});
    QJsonArray footer;
    for (const FooterSummary &summary : layout.footerSummaries) {
        footer.append(QJsonObject{{"column", columnName(summary.column)},
                                  {"kind", summary.kind == SummaryKind::Sum ? "sum" : "count"},
                                  {"format", summary.format}});
    }
    const QJsonObject root{
        {"format", kFormat},
        {"version", kVersion},
        {"columns", columns},
        {"sorting", sortsToJson(layout.sorting)},
        {"grouping", sortsToJson(layout.grouping)},
        {"filter", QJsonObject{{"active", layout.filterActive}, {"root", groupToJson(layout.filter)}}},
        {"summaries", QJsonObject{{"footer", footer}, {"group", layout.groupSummaryFormat}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

GridLayout ReadGridLayout(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // After a parse error the document is null and its object empty, so root can be taken before
    // the check below.
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || root[QLatin1String("format")].toString() != kFormat
        || root[QLatin1String("version")].toInt() != kVersion)
        throw StorageError(QStringLiteral("The stored grid layout cannot be read"));

    GridLayout layout;
    // The array order is the order of the columns on show. An entry without "visible" counts as
    // visible, one without "width" gets 0.
    for (const QJsonValue &entry : root[QLatin1String("columns")].toArray()) {
        const QString name = entry[QLatin1String("name")].toString();
        if (columnOf(name) >= 0)
            layout.columns.push_back(
                {name, entry[QLatin1String("width")].toInt(), entry[QLatin1String("visible")].toBool(true)});
    }
    layout.sorting = sortsFromJson(root[QLatin1String("sorting")].toArray());
    layout.grouping = sortsFromJson(root[QLatin1String("grouping")].toArray());
    const QJsonObject filter = root[QLatin1String("filter")].toObject();
    layout.filterActive = filter[QLatin1String("active")].toBool();
    layout.filter = groupFromJson(filter[QLatin1String("root")].toObject());
    const QJsonObject summaries = root[QLatin1String("summaries")].toObject();
    for (const QJsonValue &entry : summaries[QLatin1String("footer")].toArray()) {
        const int column = columnOf(entry[QLatin1String("column")].toString());
        if (column >= 0) {
            layout.footerSummaries.push_back(
                {column, entry[QLatin1String("kind")].toString() == u"sum" ? SummaryKind::Sum : SummaryKind::Count,
                 entry[QLatin1String("format")].toString()});
        }
    }
    layout.groupSummaryFormat = summaries[QLatin1String("group")].toString();
    return layout;
}

GridLayout DesignedTableLayout()
{
    GridLayout layout;
    // The order of the specs becomes the order of the columns. Sorting, grouping and filter stay
    // at their empty defaults.
    for (const GridColumnSpec &spec : TableViewColumns())
        layout.columns.push_back({spec.name, spec.width, !spec.has(HiddenByDefault)});
    layout.footerSummaries = {{int(ItemField::Caption), SummaryKind::Count, QStringLiteral(",0 Items")},
                              {int(ItemField::ItemSize), SummaryKind::Sum, QStringLiteral(",0.00")}};
    layout.groupSummaryFormat = QStringLiteral(",0 Items");
    return layout;
}
