/*
 * Shows one day as 288 rows in a scrolling view. setEvents takes the events, and layoutDay turns
 * them into two tables, the top of each row and its first event; drawing, hit testing and
 * scrolling read these, so they must be rebuilt whenever the events change. The tables measure the
 * whole day, and the scroll bar's value is subtracted to get to the viewport and added to get
 * back. Mouse, keys and setSelectedIds change the selection through select, which emits
 * selectionChanged when the list differs.
 */
#include "DayView.h"

#include "core/Texts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kSlotsPerHour = 60 / DayView::kSlotMinutes;
// The work day, shaded lighter: 8:00 to 17:00, Sunday to Friday.
constexpr int kWorkStartSlot = 8 * kSlotsPerHour;
constexpr int kWorkEndSlot = 17 * kSlotsPerHour;
constexpr int kPictureSize = 16;

} // namespace

DayView::DayView(std::function<QPixmap(qint32)> picture, QWidget *parent)
    : QAbstractScrollArea(parent),
      m_picture(std::move(picture))
{
    setObjectName(QStringLiteral("sCalendar"));
    setAccessibleName(TranslateText(QStringLiteral("Day view")));
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kSlotHeight);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    // The tables must be filled even without events, as updateScrollBar reads the last row top on
    // every resize.
    layoutDay();
}

void DayView::setEvents(QDate day, std::vector<CalendarEvent> events)
{
    m_day = day;
    m_events = std::move(events);
    layoutDay();
    QList<qint32> kept;
    for (qint32 id : std::as_const(m_selected))
        if (indexOf(id) >= 0)
            kept.append(id);
    select(kept);
    // select returns early when the selection is unchanged, but the new events need drawing all
    // the same.
    viewport()->update();
}

int DayView::slotOf(QTime time) const
{
    // 8:07 gives 487 / 5 = row 97. An invalid time reads as -1 for hour and minute, which the
    // clamp puts in row 0.
    return std::clamp((time.hour() * 60 + time.minute()) / kSlotMinutes, 0, kSlots - 1);
}

void DayView::layoutDay()
{
    // This relies on time order. Events at 0:01, 0:03 and 0:11 fall in rows 0, 0 and 2; walking
    // backwards lets the earliest of a row write last, so row 0 gets index 0 and row 2 gets 2,
    // while the other rows hold the count, 3.
    m_slotFirst.assign(kSlots + 1, int(m_events.size()));
    for (int i = int(m_events.size()) - 1; i >= 0; --i)
        m_slotFirst[size_t(slotOf(m_events[size_t(i)].time))] = i;
    // An empty row takes over the value of the row after it, here 2 for row 1, so the difference
    // between neighbours is the number of events in a row.
    for (int slot = kSlots - 1; slot >= 0; --slot)
        m_slotFirst[size_t(slot)] = std::min(m_slotFirst[size_t(slot)], m_slotFirst[size_t(slot) + 1]);
    m_slotTop.assign(kSlots + 1, 0);
    for (int slot = 0; slot < kSlots; ++slot) {
        const int count = m_slotFirst[size_t(slot) + 1] - m_slotFirst[size_t(slot)];
        // Row 0 with its two events becomes 40 pixels high; the empty row 1 keeps the minimum of
        // 20.
        m_slotTop[size_t(slot) + 1] = m_slotTop[size_t(slot)] + std::max(kSlotHeight, count * kEventHeight);
    }
    updateScrollBar();
}

void DayView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_slotTop.back() - viewport()->height()));
}

void DayView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void DayView::scrollToTime(QTime time)
{
    verticalScrollBar()->setValue(m_slotTop[size_t(slotOf(time))]);
}

QRect DayView::eventRectAt(int index) const
{
    const int slot = slotOf(m_events[size_t(index)].time);
    // Events of one row are stacked by their distance from the row's first: event 1 in the example
    // above starts at 0 + (1 - 0) * 20 = 20.
    const int top = m_slotTop[size_t(slot)] + (index - m_slotFirst[size_t(slot)]) * kEventHeight;
    return {kRulerWidth + 2, top - verticalScrollBar()->value() + 1, viewport()->width() - kRulerWidth - 4,
            kEventHeight - 2};
}

int DayView::indexOf(qint32 id) const
{
    const auto it = std::find_if(m_events.begin(), m_events.end(), [id](const CalendarEvent &e) { return e.id == id; });
    return it != m_events.end() ? int(it - m_events.begin()) : -1;
}

QRect DayView::eventRect(qint32 id) const
{
    const int index = indexOf(id);
    return index >= 0 ? eventRectAt(index) : QRect();
}

int DayView::eventAt(const QPoint &position) const
{
    if (position.x() < kRulerWidth)
        return -1;
    const int y = position.y() + verticalScrollBar()->value();
    // Finds the last row that starts at or above y. The day's height at the end is left out of the
    // search, so a point below the day falls to the last row and is turned down by the check on
    // the index.
    const auto after = std::upper_bound(m_slotTop.begin(), m_slotTop.end() - 1, y);
    if (after == m_slotTop.begin())
        return -1;
    const int slot = int(after - m_slotTop.begin()) - 1;
    // In the example of layoutDay, y = 25 is the second line of row 0, so event 1. In the empty
    // row 1 the index comes out as 2, which already belongs to row 2, so the result is -1.
    const int index = m_slotFirst[size_t(slot)] + (y - m_slotTop[size_t(slot)]) / kEventHeight;
    return index < m_slotFirst[size_t(slot) + 1] ? index : -1;
}

bool DayView::isWorkTime(int slot) const
{
    return m_day.dayOfWeek() != Qt::Saturday && slot >= kWorkStartSlot && slot < kWorkEndSlot;
}

void DayView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int width = viewport()->width();
    int slot = int(std::upper_bound(m_slotTop.begin(), m_slotTop.end() - 1, scroll) - m_slotTop.begin()) - 1;
    for (slot = std::max(slot, 0); slot < kSlots && m_slotTop[size_t(slot)] < scroll + height; ++slot) {
        paintSlot(painter, slot, width);
        for (int i = m_slotFirst[size_t(slot)]; i < m_slotFirst[size_t(slot) + 1]; ++i)
            paintItem(painter, i);
    }
}

void DayView::paintSlot(QPainter &painter, int slot, int width) const
{
    const int top = m_slotTop[size_t(slot)] - verticalScrollBar()->value();
    const int bottom = m_slotTop[size_t(slot) + 1] - verticalScrollBar()->value();
    const QPalette &colours = palette();
    painter.fillRect(0, top, kRulerWidth, bottom - top, colours.window());
    painter.fillRect(kRulerWidth, top, width - kRulerWidth, bottom - top,
                     isWorkTime(slot) ? colours.base() : colours.alternateBase());
    const bool hour = slot % kSlotsPerHour == 0;
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(hour ? 0 : kRulerWidth - 16, top, width, top);
    painter.setPen(colours.color(QPalette::WindowText));
    const QTime time(slot / kSlotsPerHour, slot % kSlotsPerHour * kSlotMinutes);
    const QRect label(2, top, kRulerWidth - 6, kSlotHeight);
    painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                     time.toString(hour ? QStringLiteral("H:mm") : QStringLiteral("mm")));
}

void DayView::paintItem(QPainter &painter, int index) const
{
    const CalendarEvent &event = m_events[size_t(index)];
    const QRect box = eventRectAt(index);
    const bool selected = m_selected.contains(event.id);
    const QPalette &colours = palette();
    painter.setPen(colours.color(QPalette::Mid));
    painter.setBrush(selected ? colours.highlight() : colours.button());
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QPixmap picture = m_picture(event.contentType);
    const QRect pictureBox(box.left() + 2, box.top() + (box.height() - kPictureSize) / 2, kPictureSize, kPictureSize);
    if (!picture.isNull())
        painter.drawPixmap(pictureBox, picture);
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    const QRect textBox = box.adjusted(kPictureSize + 6, 0, -4, 0);
    const QString text = QLocale().toString(event.time, QLocale::ShortFormat) + u' ' + event.caption;
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, textBox.width()));
}

void DayView::select(const QList<qint32> &ids)
{
    // Order counts too: the same ids in another order are a change, because the last one is where
    // the arrow keys start.
    if (ids == m_selected)
        return;
    m_selected = ids;
    viewport()->update();
    emit selectionChanged(m_selected);
}

void DayView::setSelectedIds(const QList<qint32> &ids)
{
    select(ids);
}

void DayView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const int index = eventAt(event->position().toPoint());
    const qint32 id = index >= 0 ? m_events[size_t(index)].id : 0;
    if (event->button() == Qt::RightButton) {
        if (index < 0)
            return;
        // A right click inside the selection keeps it whole, so the menu can act on several
        // events. The selection is settled before the menu is asked for.
        if (!m_selected.contains(id))
            select({id});
        emit eventMenuRequested(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        if (index < 0) {
            select({});
        } else if (event->modifiers() & Qt::ControlModifier) {
            QList<qint32> ids = m_selected;
            if (!ids.removeOne(id))
                ids.append(id);
            select(ids);
        } else {
            select({id});
        }
    }
}

void DayView::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || m_events.empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    int index = m_selected.isEmpty() ? -1 : indexOf(m_selected.constLast());
    // With nothing selected, either arrow picks the first event; at the ends of the day the
    // selection stays put.
    index = std::clamp(index < 0 ? 0 : index + step, 0, int(m_events.size()) - 1);
    select({m_events[size_t(index)].id});
    const QRect box = eventRectAt(index);
    // The box is relative to the viewport, so this brings the event's top to mid-height: value
    // 1000, top 410 and height 400 give 1210, and the event then sits at 200. The bar limits the
    // value at the day's ends.
    if (box.top() < 0 || box.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + box.top() - viewport()->height() / 2);
}
