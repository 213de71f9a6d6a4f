#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QToolButton;

// Three months one under another, to pick the day shown. Days that hold items are bold. The
// arrows page by a month; a click or the arrow keys pick a day.
class DateNavigator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMonths = 3;

    explicit DateNavigator(QWidget *parent = nullptr);

    // busy: whether a day holds items.
    void setBusyDays(std::function<bool(QDate)> busy);
    QDate selectedDate() const { return m_selected; }
    // The first month shown moves only when the date lies outside the three.
    void setSelectedDate(QDate date);
    QDate firstMonth() const { return m_firstMonth; }
    // Where a day is drawn; empty when it is not shown.
    QRect dayRect(QDate date) const;
    QSize sizeHint() const override;

signals:
    void dateSelected(QDate date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pageBy(int months);
    void pick(QDate date);
    // The first day of the week row that holds the first of that month.
    QDate gridStart(QDate month) const;
    int monthTop(int month) const;

    std::function<bool(QDate)> m_busy;
    QDate m_selected;
    QDate m_firstMonth;
    QToolButton *m_previous;
    QToolButton *m_next;
};
