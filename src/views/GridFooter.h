#pragma once

#include <QWidget>

class TableView;

// The footer under the table view: each summary of the view (count of items, sum of sizes) in
// the cell under its column, for the items the filter lets through.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(TableView &view, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The text under a column; empty when it has no summary or is not shown.
    QString summaryText(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Widens the columns whose summary would be cut.
    void fitColumns();

    TableView &m_view;
};
