/*
 * Draws three month grids one below another and turns clicks and keys into a picked day. The state
 * is two dates, the selected day and the first month shown, and positions are worked out from the
 * latter. Painting and hit testing both go through dayRect, so a click lands on the day drawn
 * there. Clicks and keys end in pick, which stores the day and then emits dateSelected;
 * setSelectedDate stores it silently, so an owner can call it from its own handler without a loop.
 */
#include "DateNavigator.h"

#include "core/Texts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kCell = 24;
constexpr int kTitleHeight = 24;
constexpr int kWeeks = 6;
// The row added to the six weeks holds the day names: 24 + 7 * 24 + 6 = 198 pixels a month. Six
// weeks are enough, as 31 days after at most 6 blank cells fill 37 of the 42.
constexpr int kMonthHeight = kTitleHeight + (kWeeks + 1) * kCell + 6;
constexpr int kMargin = 4;

QDate firstOfMonth(QDate date)
{
    return {date.year(), date.month(), 1};
}

} // namespace

// m_firstMonth is computed from m_selected, so m_selected must stay declared before it. Until
// setBusyDays is called no day counts as busy, which gives paintEvent something to call.
DateNavigator::DateNavigator(QWidget *parent)
    : QWidget(parent),
      m_busy([](QDate) { return false; }),
      m_selected(QDate::currentDate()),
      m_firstMonth(firstOfMonth(m_selected)),
      m_previous(new QToolButton(this)),
      m_next(new QToolButton(this))
{
    setObjectName(QStringLiteral("dnNavigator"));
    setAccessibleName(TranslateText(QStringLiteral("Date navigator")));
    setFocusPolicy(Qt::StrongFocus);
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAccessibleName(TranslateText(QStringLiteral("Previous month")));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAccessibleName(TranslateText(QStringLiteral("Next month")));
    for (QToolButton *arrow : {m_previous, m_next})
        arrow->setAutoRaise(true);
    m_previous->setGeometry(kMargin, kMargin, kTitleHeight, kTitleHeight);
    m_next->setGeometry(kMargin + 7 * kCell - kTitleHeight, kMargin, kTitleHeight, kTitleHeight);
    connect(m_previous, &QToolButton::clicked, this, [this] { pageBy(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { pageBy(1); });
    setFixedWidth(sizeHint().width());
}

QSize DateNavigator::sizeHint() const
{
    return {2 * kMargin + 7 * kCell, 2 * kMargin + kMonths * kMonthHeight};
}

// paintEvent calls this for each day it draws, on every repaint, so it should be quick, and it
// must not be empty.
void DateNavigator::setBusyDays(std::function<bool(QDate)> busy)
{
    m_busy = std::move(busy);
    update();
}

void DateNavigator::setSelectedDate(QDate date)
{
    m_selected = date;
    // The end is exclusive: with May as the first month, 31 July changes nothing and 1 August
    // makes August the first.
    if (date < m_firstMonth || date >= m_firstMonth.addMonths(kMonths))
        m_firstMonth = firstOfMonth(date);
    update();
}

// The selection stays as it is and may go out of view; the next arrow key brings it back through
// setSelectedDate.
void DateNavigator::pageBy(int months)
{
    m_firstMonth = m_firstMonth.addMonths(months);
    update();
}

void DateNavigator::pick(QDate date)
{
    setSelectedDate(date);
    emit dateSelected(date);
}

QDate DateNavigator::gridStart(QDate month) const
{
    // Adding 7 keeps the remainder from going negative: with weeks starting on Sunday (7) and a
    // first on a Monday (1), (1 - 7 + 7) % 7 goes one day back.
    const int offset = (month.dayOfWeek() - int(locale().firstDayOfWeek()) + 7) % 7;
    return month.addDays(-offset);
}

int DateNavigator::monthTop(int month) const
{
    return kMargin + month * kMonthHeight;
}

QRect DateNavigator::dayRect(QDate date) const
{
    for (int month = 0; month < kMonths; ++month) {
        const QDate first = m_firstMonth.addMonths(month);
        if (date.year() != first.year() || date.month() != first.month())
            continue;
        // Cells count from the start of the grid, not from the first of the month: cell 9 lies in
        // column 2 of the second week row.
        const qint64 cell = gridStart(first).daysTo(date);
        return {kMargin + int(cell % 7) * kCell, monthTop(month) + kTitleHeight + kCell + int(cell / 7) * kCell, kCell,
                kCell};
    }
    return {};
}

void DateNavigator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    const QDate today = QDate::currentDate();
    QFont bold = font();
    bold.setBold(true);
    for (int month = 0; month < kMonths; ++month) {
        const QDate first = m_firstMonth.addMonths(month);
        const int top = monthTop(month);
        painter.setFont(bold);
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QRect(kMargin, top, 7 * kCell, kTitleHeight), Qt::AlignCenter,
                         locale().standaloneMonthName(first.month()) + u' ' + QString::number(first.year()));
        painter.setFont(font());
        const QDate start = gridStart(first);
        for (int column = 0; column < 7; ++column)
            painter.drawText(
                QRect(kMargin + column * kCell, top + kTitleHeight, kCell, kCell), Qt::AlignCenter,
                locale().standaloneDayName(start.addDays(column).dayOfWeek(), QLocale::ShortFormat).left(2));
        for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
            const QRect cell = dayRect(day);
            if (day == m_selected)
                painter.fillRect(cell, colours.highlight());
            if (day == today) {
                painter.setPen(colours.color(QPalette::Highlight));
                painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
            // Set anew for each day, because the frame around today leaves its own pen behind.
            painter.setPen(colours.color(day == m_selected ? QPalette::HighlightedText : QPalette::WindowText));
            painter.setFont(m_busy(day) ? bold : font());
            painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        }
    }
}

void DateNavigator::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint position = event->position().toPoint();
    for (int month = 0; month < kMonths; ++month) {
        const QDate first = m_firstMonth.addMonths(month);
        for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
            if (dayRect(day).contains(position)) {
                pick(day);
                return;
            }
        }
    }
}

void DateNavigator::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: pick(m_selected.addDays(-1)); break;
    case Qt::Key_Right: pick(m_selected.addDays(1)); break;
    case Qt::Key_Up: pick(m_selected.addDays(-7)); break;
    case Qt::Key_Down: pick(m_selected.addDays(7)); break;
    // addMonths falls back to the last day of a shorter month, so 31 January goes to 28 or 29
    // February.
    case Qt::Key_PageUp: pick(m_selected.addMonths(-1)); break;
    case Qt::Key_PageDown: pick(m_selected.addMonths(1)); break;
    default: QWidget::keyPressEvent(event);
    }
}
