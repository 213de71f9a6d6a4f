#pragma once

#include <QHeaderView>
#include <QSet>

// The table view's column headers: a filter button on the right of every filterable header, and
// a header dragged up out of the row becomes a drag of its column (onto the group-by panel).
// A column dragged from the group-by panel and dropped here is ungrouped.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr auto kColumnMimeType = "application/x-stowit-grid-column";

    explicit GridHeaderView(QWidget *parent = nullptr);

    void setFilterable(int logicalIndex, bool filterable);
    void setFiltered(int logicalIndex, bool filtered);
    void setGroupable(int logicalIndex, bool groupable);
    // Where the filter button of a section is, in the header's coordinates.
    QRect filterButtonRect(int logicalIndex) const;

signals:
    void filterButtonClicked(int logicalIndex);
    void columnDroppedForUngrouping(int logicalIndex);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void cancelSectionMove();
    void dragColumnOut();

    QSet<int> m_filterable;
    QSet<int> m_filtered;
    QSet<int> m_groupable;
    int m_pressedSection = -1;
    QPoint m_pressPosition;
    bool m_mayDragOut = false;
    bool m_movingSection = false;
    bool m_pressOnFilterButton = false;
};
