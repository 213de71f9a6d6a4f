/*
 * Turns two rows of widgets into a FilterGroup for one column. The constructor collects the
 * column's distinct values first, and both rows fill their value boxes from that one list. Nothing
 * is stored on OK: filter() reads the widgets as they stand, passing each row through condition(),
 * which in turn hands typed text to valueOf() to get a value of the column's type. The caller
 * therefore has to ask for the filter while the dialog object still exists.
 */
#include "CustomFilterDialog.h"

#include "core/Texts.h"
#include "views/model/CellValues.h"
#include "views/model/GridColumns.h"
#include "views/model/ItemTableModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The operators the dialog offers, in its order.
const std::vector<FilterOperator> &offeredOperators()
{
    // Equal stands first, so it is what a newly filled operator box shows. Apart from that the
    // order is free, because condition() reads the operator from the item's data and not from its
    // position.
    static const std::vector<FilterOperator> operators = {
        FilterOperator::Equal,          FilterOperator::NotEqual,       FilterOperator::Less,
        FilterOperator::LessEqual,      FilterOperator::Greater,        FilterOperator::GreaterEqual,
        FilterOperator::Like,           FilterOperator::NotLike,        FilterOperator::IsBlank,
        FilterOperator::IsNotBlank,     FilterOperator::BeginsWith,     FilterOperator::DoesNotBeginWith,
        FilterOperator::EndsWith,       FilterOperator::DoesNotEndWith, FilterOperator::Contains,
        FilterOperator::DoesNotContain,
    };
    return operators;
}

// The two blank tests look only at the cell, so condition() ignores the value box for them.
bool needsValue(FilterOperator op)
{
    return op != FilterOperator::IsBlank && op != FilterOperator::IsNotBlank;
}

QString columnCaption(int column)
{
    const GridColumnSpec *spec = FindColumn(TableViewColumns(), column);
    return spec ? TranslateText(spec->caption) : QString();
}

} // namespace

// m_values is set in the initialiser list because addConditionRow(), called twice in the body,
// reads it.
CustomFilterDialog::CustomFilterDialog(const ItemTableModel &model, int column, QWidget *parent)
    : QDialog(parent),
      m_model(model),
      m_column(column),
      m_values(DistinctColumnValues(model, column))
{
    setObjectName(QStringLiteral("CustomFilterDialog"));
    setWindowTitle(TranslateText(QStringLiteral("Custom Filter")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(TranslateText(QStringLiteral("Show rows where:")), this));
    auto *caption = new QLabel(columnCaption(column), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    auto *rows = new QGridLayout;
    layout->addLayout(rows);
    // This row keeps the preselected operator Equal, but its value box starts empty, so it yields
    // no condition until a value is given.
    m_first = addConditionRow(QStringLiteral("First"));
    rows->addWidget(m_first.op, 0, 0);
    rows->addWidget(m_first.value, 0, 1);
    auto *joins = new QHBoxLayout;
    // Both radio buttons have the dialog as parent, which makes them exclude each other without a
    // button group.
    m_and = new QRadioButton(TranslateText(QStringLiteral("AND")), this);
    m_and->setObjectName(QStringLiteral("rbAnd"));
    m_or = new QRadioButton(TranslateText(QStringLiteral("OR")), this);
    m_or->setObjectName(QStringLiteral("rbOr"));
    m_and->setChecked(true);
    joins->addWidget(m_and);
    joins->addWidget(m_or);
    joins->addStretch();
    rows->addLayout(joins, 1, 0, 1, 2);
    m_second = addConditionRow(QStringLiteral("Second"));
    // Filling a combo box selects its first entry. Going back to -1 leaves the second row without
    // an operator, and condition() then drops it.
    m_second.op->setCurrentIndex(-1);
    rows->addWidget(m_second.op, 2, 0);
    rows->addWidget(m_second.value, 2, 1);

    const QString use = TranslateText(QStringLiteral("Use"));
    layout->addWidget(new QLabel(
        use + QStringLiteral(" _ ") + TranslateText(QStringLiteral("to represent any single character")), this));
    layout->addWidget(new QLabel(
        use + QStringLiteral(" % ") + TranslateText(QStringLiteral("to represent any series of characters")), this));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(TranslateText(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(TranslateText(QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Creates the two boxes as children of the dialog and leaves their placing to the caller. The name
// goes into the object names: "First" gives cbFirstOperator and cbFirstValue.
CustomFilterDialog::ConditionRow CustomFilterDialog::addConditionRow(const QString &name)
{
    ConditionRow row{new QComboBox(this), new QComboBox(this)};
    row.op->setObjectName(QStringLiteral("cb%1Operator").arg(name));
    for (FilterOperator op : offeredOperators())
        row.op->addItem(TranslateText(FilterOperatorText(op)), int(op));
    row.value->setObjectName(QStringLiteral("cb%1Value").arg(name));
    row.value->setEditable(true);
    // Text typed and confirmed with Enter stays in the edit line and is not added to the list of
    // column values.
    row.value->setInsertPolicy(QComboBox::NoInsert);
    row.value->setMinimumWidth(200);
    QStringList texts;
    for (const ColumnValue &value : m_values)
        texts.append(value.text);
    row.value->addItems(texts);
    // Clears the edit line as well, so that the first listed value is not taken for the user's
    // choice.
    row.value->setCurrentIndex(-1);
    return row;
}

// Converts typed text to the kind of value the column holds: text as it is, a date, or else a
// number.
QVariant CustomFilterDialog::valueOf(const QString &text) const
{
    const auto field = ItemField(m_column);
    if (IsTextField(field))
        return text;
    const QLocale locale;
    if (IsDateField(field)) {
        const QDate day = locale.toDate(text, QLocale::ShortFormat);
        // The locale's short date comes first, then the ISO form such as 2024-03-05. If neither
        // fits, the result holds an invalid date, which condition() rejects.
        return day.isValid() ? QVariant(day) : QVariant(QDate::fromString(text, Qt::ISODate));
    }
    bool ok = false;
    const double number = locale.toDouble(text, &ok);
    // The fallback reads the C format, with a point as decimal sign, whatever the locale uses.
    return ok ? QVariant(number) : QVariant(text.toDouble());
}

// Yields nothing for a row that is incomplete or whose date can't be read, so filter() can skip
// it.
std::optional<FilterCondition> CustomFilterDialog::condition(const ConditionRow &row) const
{
    if (row.op->currentIndex() < 0)
        return std::nullopt;
    const auto op = FilterOperator(row.op->currentData().toInt());
    // Has to come before the test for empty text, or a blank test without a value would be
    // dropped.
    if (!needsValue(op))
        return FilterCondition{m_column, op, {}, {}};
    const QString text = row.value->currentText();
    if (text.isEmpty())
        return std::nullopt;
    // The comparison relies on the order in which FilterOperator is declared: each operator from
    // BeginsWith onwards counts as a pattern.
    const bool pattern =
        op == FilterOperator::Like || op == FilterOperator::NotLike || op >= FilterOperator::BeginsWith;
    // Patterns match the text as typed; a value from the list stands for every value shown so.
    if (!pattern) {
        const auto listed = std::find_if(m_values.begin(), m_values.end(),
                                         [&text](const ColumnValue &value) { return value.text == text; });
        // Hands over the list entry itself, so the shown text is not parsed back into a value.
        if (listed != m_values.end())
            return ConditionForShownValue(m_column, op, *listed);
    }
    const QVariant value = pattern ? QVariant(text) : valueOf(text);
    // A pattern on a date column is plain text and must pass, so the date check applies to the
    // other operators only.
    if (IsDateField(ItemField(m_column)) && !pattern && !value.toDate().isValid())
        return std::nullopt;
    return ConditionForValue(m_column, op, value);
}

// With both rows incomplete the group has no conditions, which FilterDropDown's receivers take as
// "(All)". The join is set even when fewer than two conditions remain.
FilterGroup CustomFilterDialog::filter() const
{
    FilterGroup group;
    group.join = m_or->isChecked() ? FilterJoin::Or : FilterJoin::And;
    for (const ConditionRow *row : {&m_first, &m_second}) {
        if (const auto c = condition(*row))
            group.conditions.push_back(*c);
    }
    return group;
}
