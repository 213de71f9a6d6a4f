#pragma once

#include <QHeaderView>
#include <QSet>

// The table view's column headers: a filter button on the right of every filterable header, the
// sort arrow left of it (pointing up for ascending, in the highlight colour), and a header
// dragged up out of the row becomes a drag of its column (onto the group-by panel). A column
// dragged from the group-by panel and dropped here is ungrouped.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr auto kColumnMimeType = "application/x-stowit-grid-column";

    explicit GridHeaderView(QWidget *parent = nullptr);

    void setFilterable(int logicalIndex, bool filterable);
    void setFiltered(int logicalIndex, bool filtered);
    void setGroupable(int logicalIndex, bool groupable);
    // Where the filter button, the sort arrow and the caption of a section are, in the header's
    // coordinates. The sort arrow has its room whether the column is sorted or not.
    QRect filterButtonRect(int logicalIndex) const;
    QRect sortArrowRect(int logicalIndex) const;
    QRect captionRect(int logicalIndex) const;
    // The least width that shows the whole caption beside the sort arrow and the filter button.
    int leastSectionWidth(int logicalIndex) const;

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
    struct SectionParts
    {
        QRect caption;
        QRect sortArrow;
        QRect filterButton; // empty when the column has none
    };
    SectionParts partsOf(const QRect &section, int logicalIndex) const;
    QRect sectionRect(int logicalIndex) const;
    void paintSortArrow(QPainter *painter, const QRect &room, Qt::SortOrder order) const;
    void paintFilterButton(QPainter *painter, const QRect &button, bool filtered) const;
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
