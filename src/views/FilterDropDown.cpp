/*
 * Offers ready-made filters for one column in a popup list and reports the one picked through
 * filterChosen, without touching the model. The constructor builds all entries once, and m_entries
 * runs parallel to the list widget: row n of the list is entry n. Both the marking of the current
 * filter and choose() depend on that, so the list must not be sorted or changed on its own.
 */
#include "FilterDropDown.h"

#include "CustomFilterDialog.h"

#include "core/Texts.h"
#include "core/items/ItemTable.h"
#include "views/model/CellValues.h"
#include "views/model/ColumnValues.h"
#include "views/model/GridModel.h"
#include "views/model/ItemTableModel.h"
#include "views/model/RelativeDates.h"

#include <QListWidget>
#include <QLocale>
#include <QVBoxLayout>

#include <set>

namespace {

FilterGroup single(FilterCondition condition)
{
    FilterGroup group;
    group.conditions.push_back(std::move(condition));
    return group;
}

// Covers whole days in local time, with afterLast itself left out. For March 2024 the arguments
// are 1 March and 1 April, and the range ends on 31 March at 23:59:59.999.
FilterGroup between(int column, QDate first, QDate afterLast)
{
    return single({column, FilterOperator::Between, first.startOfDay(), afterLast.startOfDay().addMSecs(-1)});
}

} // namespace

// As a Qt::Popup the list closes on a press outside it, and closing deletes it, so it has to be
// created with new.
FilterDropDown::FilterDropDown(const GridModel &model, int column, QWidget *parent)
    : QFrame(parent, Qt::Popup),
      m_model(model),
      m_column(column),
      m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("FilterDropDown"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    m_list->setObjectName(QStringLiteral("lbFilterValues"));
    m_list->setUniformItemSizes(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    addEntries();
    connect(m_list, &QListWidget::itemClicked, this, &FilterDropDown::choose);
    connect(m_list, &QListWidget::itemActivated, this, &FilterDropDown::choose);
}

void FilterDropDown::addEntries()
{
    const int column = m_column;
    // The empty filter of this entry equals that of an unfiltered column, which is how "(All)"
    // gets marked below.
    m_entries.push_back({TranslateText(QStringLiteral("(All)")), Kind::Filter, {}});
    m_entries.push_back({TranslateText(QStringLiteral("(Custom...)")), Kind::Custom, {}});
    m_entries.push_back(
        {TranslateText(QStringLiteral("(Blanks)")), Kind::Filter, single({column, FilterOperator::IsBlank, {}, {}})});
    m_entries.push_back({TranslateText(QStringLiteral("(NonBlanks)")), Kind::Filter,
                         single({column, FilterOperator::IsNotBlank, {}, {}})});
    if (IsDateField(ItemField(column)))
        addDateEntries();
    for (const ColumnValue &value : DistinctColumnValues(m_model.source(), column))
        m_entries.push_back({value.text, Kind::Filter, FilterForValue(column, value)});

    QStringList texts;
    texts.reserve(qsizetype(m_entries.size()));
    for (const Entry &entry : m_entries)
        texts.append(entry.text);
    m_list->addItems(texts);
    // A filter that is switched off counts as an empty one here.
    const FilterGroup current = m_model.isFilterActive() ? ColumnFilterOf(m_model.filter(), column) : FilterGroup();
    // "(Custom...)" carries an empty filter too, so the kind is checked to keep it out of the
    // match. A filter that equals no entry leaves the list without a marked row.
    const auto chosen = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry &e) { return e.kind == Kind::Filter && e.filter == current; });
    if (chosen != m_entries.end())
        m_list->setCurrentRow(int(chosen - m_entries.begin()));
}

void FilterDropDown::addDateEntries()
{
    for (int range = 0; range < kDateRangeCount; ++range) {
        if (PointsIntoFuture(DateRange(range)))
            continue;
        m_entries.push_back({TranslateText(DateRangeText(DateRange(range))), Kind::Filter,
                             single({m_column, FilterOperator::InDateRange, range, {}})});
    }
    // The set removes duplicates and sorts the months, oldest first; each is stood for by its
    // first day.
    std::set<QDate> months;
    const auto field = ItemField(m_column);
    for (const ItemRecord &row : m_model.source().table().rows()) {
        const QDateTime &moment = DateOf(row, field);
        if (moment.isValid()) {
            // The month is taken in local time, as the bounds in between() are. At UTC+1, 31
            // January 23:30 UTC belongs to February.
            const QDate day = moment.toLocalTime().date();
            months.insert(QDate(day.year(), day.month(), 1));
        }
    }
    const QLocale locale;
    std::set<int> years;
    for (const QDate &month : months) {
        m_entries.push_back({locale.toString(month, QStringLiteral("MMMM yyyy")), Kind::Filter,
                             between(m_column, month, month.addMonths(1))});
        years.insert(month.year());
    }
    for (int year : years)
        m_entries.push_back(
            {QString::number(year), Kind::Filter, between(m_column, QDate(year, 1, 1), QDate(year + 1, 1, 1))});
}

void FilterDropDown::popUp(const QPoint &globalTopLeft, int minimumWidth)
{
    // Shows at most 16 rows and leaves the rest to scrolling. With 40 entries of 20 pixels the
    // height is 16 * 20 + 8 = 328.
    const int rows = std::min(m_list->count(), 16);
    resize(std::max(200, minimumWidth), rows * std::max(18, m_list->sizeHintForRow(0)) + 8);
    move(globalTopLeft);
    show();
    m_list->setFocus();
}

// Hides the list before the dialog opens and gives the dialog the list's parent, as the list
// itself is about to go. close() comes last because it sets off the deletion, while entry still
// refers into m_entries. A cancelled dialog emits nothing.
void FilterDropDown::choose(QListWidgetItem *item)
{
    const Entry &entry = m_entries[size_t(m_list->row(item))];
    hide();
    if (entry.kind == Kind::Custom) {
        CustomFilterDialog dialog(m_model.source(), m_column, parentWidget());
        if (dialog.exec() == QDialog::Accepted)
            emit filterChosen(dialog.filter());
    } else {
        emit filterChosen(entry.filter);
    }
    close();
}
