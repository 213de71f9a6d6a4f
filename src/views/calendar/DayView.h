#pragma once

#include <QAbstractScrollArea>
#include <QDate>
#include <QTime>

#include <functional>
#include <vector>

// One item of the day: an event without length at the time the item was last used.
struct CalendarEvent
{
    qint32 id;
    QTime time;
    QString caption;
    qint32 contentType;
};

// One day from midnight to midnight in rows of five minutes, each item an event in the row of its
// time. A row is as high as its events need, one line each. Only the rows on screen are drawn.
// Events are selected by a click (Ctrl adds one, a right click selects the one under it); they
// are never created, moved or edited here.
class DayView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kSlotMinutes = 5;
    static constexpr int kSlots = 24 * 60 / kSlotMinutes;
    static constexpr int kSlotHeight = 20;
    static constexpr int kEventHeight = 20;
    static constexpr int kRulerWidth = 56;

    // picture: the content-type picture of an event.
    explicit DayView(std::function<QPixmap(qint32 contentType)> picture, QWidget *parent = nullptr);

    // The day's events in time order; the selection keeps the events still there.
    void setEvents(QDate day, std::vector<CalendarEvent> events);
    QDate day() const { return m_day; }
    const std::vector<CalendarEvent> &events() const { return m_events; }
    // In the order they were selected.
    QList<qint32> selectedIds() const { return m_selected; }
    void setSelectedIds(const QList<qint32> &ids);
    // Where an event is drawn, in the viewport; empty when it is not in the day.
    QRect eventRect(qint32 id) const;
    void scrollToTime(QTime time);

signals:
    void selectionChanged(const QList<qint32> &ids);
    // A right click on an event: its menu is wanted there.
    void eventMenuRequested(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutDay();
    void updateScrollBar();
    int slotOf(QTime time) const;
    // The event under a point of the viewport, as an index into the events; -1 for none.
    int eventAt(const QPoint &position) const;
    QRect eventRectAt(int index) const;
    void paintSlot(QPainter &painter, int slot, int width) const;
    void paintItem(QPainter &painter, int index) const;
    int indexOf(qint32 id) const;
    void select(const QList<qint32> &ids);
    bool isWorkTime(int slot) const;

    std::function<QPixmap(qint32)> m_picture;
    QDate m_day;
    std::vector<CalendarEvent> m_events;
    // Top of each row in the day's height, and the day's height last.
    std::vector<int> m_slotTop;
    // The first event of each row, and the number of events last.
    std::vector<int> m_slotFirst;
    QList<qint32> m_selected;
};
