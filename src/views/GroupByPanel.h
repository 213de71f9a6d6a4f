#pragma once

#include <QWidget>

class QToolButton;
class TableView;

// The group-by panel above the table view: a column header dropped here groups the view by that
// column (nested in the order of the buttons). A click on a button turns its group order round;
// a button dragged back to the headers or off the panel ungroups its column. While a column
// filter is on, a button on the right says so and clears it.
class GroupByPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GroupByPanel(TableView &view, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Where the button of a grouping column is; empty when the view is not grouped by it.
    QRect buttonRect(int column) const;
    QToolButton *clearFilterButton() const { return m_clearFilter; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Button
    {
        int column;
        QRect rect;
    };
    std::vector<Button> buttons() const;
    int buttonAt(const QPoint &position) const; // a column, or -1
    int insertPositionAt(const QPoint &position) const;
    void updateClearFilterButton();

    TableView &m_view;
    QToolButton *m_clearFilter;
    int m_pressedColumn = -1;
    QPoint m_pressPosition;
};
