/*
 * Shows records as cards in a wrapping list and turns clicks and keys into signals. The list
 * itself knows one model column, while a card stands for a whole row, so visualRect() leads every
 * column to its card and columnAt() asks the delegate's layout which column lies under a point.
 * The card width is recomputed on each resize, and the delegate reads it back for its size hint.
 */
#include "CardView.h"

#include "CardDelegate.h"
#include "FocusFrame.h"
#include "ItemKeys.h"

#include "views/model/GridModel.h"

#include <QKeyEvent>
#include <QPainter>

CardView::CardView(GridModel &model, GroupNameList &groups, QWidget *parent)
    : QListView(parent),
      m_model(model)
{
    setObjectName(QStringLiteral("cxGrid1DBCardView1"));
    setModel(&model);
    setItemDelegate(new CardDelegate(*this, groups));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(kIndent);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the viewport, and with it the card width, from changing as
    // the number of cards does.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette selection = palette();
    // Both groups get the active highlight, so a selected card looks the same when the window is
    // not the active one.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        selection.setColor(group, QPalette::Highlight, palette().color(QPalette::Active, QPalette::Highlight));
        selection.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(selection);
}

// Fits as many cards as possible, then shares out the rest. If kCardWidth were 200 and kIndent 5,
// 660 available pixels would give 3 columns (660 / 210) of 210 each (660 / 3 - 10). A viewport
// narrower than one card still gets one column of kCardWidth.
void CardView::updateCardWidth()
{
    const int available = viewport()->width() - 2 * kIndent;
    const int columns = std::max(1, available / (kCardWidth + 2 * kIndent));
    const int width = std::max(kCardWidth, available / columns - 2 * kIndent);
    if (width != m_cardWidth) {
        m_cardWidth = width;
        scheduleDelayedItemsLayout();
    }
}

void CardView::resizeEvent(QResizeEvent *event)
{
    updateCardWidth();
    QListView::resizeEvent(event);
}

// QListView returns an empty rectangle for any column but its own, which would leave the editor of
// another column without a place.
QRect CardView::visualRect(const QModelIndex &index) const
{
    return QListView::visualRect(index.siblingAtColumn(modelColumn()));
}

int CardView::columnAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return -1;
    // The cast holds because the constructor installs a CardDelegate; a delegate of another type
    // must not be set on this view.
    const auto *delegate = static_cast<const CardDelegate *>(itemDelegate());
    for (const CardDelegate::Cell &cell : delegate->cells(visualRect(index), index)) {
        if (cell.captionRect.contains(position) || cell.valueRect.contains(position))
            return cell.column;
    }
    return -1;
}

void CardView::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    // Must be read before the base class handles the press, which makes the clicked card current;
    // read later, the first click on a card would already open the editor.
    const bool onFocusedCard = index.isValid() && index == currentIndex();
    const int column = columnAt(position);
    QListView::mousePressEvent(event);
    emit mousePressed(event->button(), event->globalPosition().toPoint(), index.isValid() ? column : -1);
    // A click on Group or Notes of the focused card edits it in place.
    if (onFocusedCard && column >= 0 && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && (model()->flags(index.siblingAtColumn(column)) & Qt::ItemIsEditable)) {
        // AllEditTriggers forces the editor open although the constructor turned the ordinary
        // triggers off.
        edit(index.siblingAtColumn(column), QAbstractItemView::AllEditTriggers, event);
    }
}

void CardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit recordDoubleClicked();
}

void CardView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && state() != EditingState) {
        emit deleteKeyPressed();
        event->accept();
        return;
    }
    // While an editor is open the keys belong to it and do not choose or copy the record.
    const ItemKey key = state() == EditingState ? ItemKey::None : ItemKeyOf(*event);
    if (key != ItemKey::None && currentIndex().isValid()) {
        if (key == ItemKey::Choose)
            emit recordDoubleClicked();
        else
            emit copyKeyPressed();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void CardView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (!hasFocus() || !currentIndex().isValid())
        return;
    // A scroll area paints on its viewport, and the frame comes after the base class so that the
    // cards do not cover it.
    QPainter painter(viewport());
    DrawFocusFrame(painter, *this, visualRect(currentIndex()), selectionModel()->isSelected(currentIndex()));
}

void CardView::keyReleaseEvent(QKeyEvent *event)
{
    QListView::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit previewKeyReleased();
}
