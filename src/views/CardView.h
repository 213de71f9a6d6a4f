#pragma once

#include <QListView>

class GridModel;
class GroupNameList;

// The card view `cxGrid1DBCardView1`: one card per item, newest first, cards 326 pixels wide
// widened to fill the view, scrolling vertically. A card holds two layers: the picture, Favorite,
// Protected and size on the left; Caption, From, Appl', When, Group and Notes on the right.
// Group and Notes are edited in place by a click on the focused card.
class CardView : public QListView
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 326;
    static constexpr int kLineHeight = 20;
    static constexpr int kIndent = 3;
    static constexpr int kBorder = 2;

    CardView(GridModel &model, GroupNameList &groups, QWidget *parent = nullptr);

    GridModel &gridModel() const { return m_model; }
    int cardWidth() const { return m_cardWidth; }
    // The card row (a model column) under a point of the viewport, or -1.
    int columnAt(const QPoint &position) const;
    // Every cell of a card lies in the card.
    QRect visualRect(const QModelIndex &index) const override;

signals:
    void deleteKeyPressed();
    void previewKeyReleased();
    // A double click or Enter on a record.
    void recordDoubleClicked();
    void copyKeyPressed();
    // column: the card row hit, -1 when no card was hit.
    void mousePressed(Qt::MouseButton button, const QPoint &globalPosition, int column);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateCardWidth();

    GridModel &m_model;
    int m_cardWidth = kCardWidth;
};
