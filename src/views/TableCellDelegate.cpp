/*
 * Paints table cells as single elided lines, draws the picture columns itself, and decides when a
 * cell needs a hint. The picture painting and the hint both start from initStyleOption(), so the
 * hint measures the same flattened text that the option carries.
 */
#include "TableCellDelegate.h"

#include "TableView.h"

#include "core/items/ItemRecord.h"
#include "views/model/GridColumns.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kGroupNameMaxLength = 50;

bool showsPictureOnly(int column)
{
    return column == ItemTableModel::kImageColumn || column == int(ItemField::ContentType)
           || column == int(ItemField::Protected) || column == int(ItemField::Favorite)
           || column == int(ItemField::WithReminder);
}

} // namespace

TableCellDelegate::TableCellDelegate(GroupNameList &groups, QObject *parent)
    : GridCellDelegate(groups, kGroupNameMaxLength, parent)
{
}

int TableCellDelegate::editedColumn(const QModelIndex &index) const
{
    return index.column();
}

void TableCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option first; the lines below then override its alignment, eliding
    // and wrapping.
    GridCellDelegate::initStyleOption(option, index);
    const GridColumnSpec *spec = FindColumn(TableViewColumns(), index.column());
    if (spec && spec->has(Centred))
        option->displayAlignment = Qt::AlignCenter;
    option->textElideMode = Qt::ElideRight;
    option->features &= ~QStyleOptionViewItem::WrapText;
    // One line per cell, whatever the text holds.
    option->text.replace(u'\n', u' ').remove(u'\r');
}

void TableCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!showsPictureOnly(index.column())) {
        GridCellDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
    // The style draws the panel alone, without the icon, because the pixmap is centred by hand
    // further down.
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (pixmap.isNull())
        return;
    // Large pictures shrink in proportion and small ones keep their size: in a 40x28 cell, 56x56
    // becomes 28x28, while 16x16 is scaled to 28x28 and then bounded back to 16x16.
    const QSize size = pixmap.size().scaled(option.rect.size(), Qt::KeepAspectRatio).boundedTo(pixmap.size());
    QRect target(QPoint(), size);
    target.moveCenter(option.rect.center());
    painter->drawPixmap(target, pixmap);
}

QSize TableCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {GridCellDelegate::sizeHint(option, index).width(), TableView::kRowHeight};
}

bool TableCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return GridCellDelegate::helpEvent(event, view, option, index);
    // A hint supplied by the model wins, even when the cell's text fits.
    if (const QString hint = index.data(Qt::ToolTipRole).toString(); !hint.isEmpty()) {
        QToolTip::showText(event->globalPos(), hint, view, option.rect);
        return true;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // With a frame margin of 3 this is 8, so a text of 93 pixels counts as cut in a cell of 100.
    const int margin =
        2 * (opt.widget ? opt.widget->style() : QApplication::style())->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    if (opt.text.isEmpty() || opt.fontMetrics.horizontalAdvance(opt.text) + margin <= option.rect.width()) {
        QToolTip::hideText();
        return true;
    }
    // The hint takes the model's text, which still has the line breaks that initStyleOption()
    // removed.
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view, option.rect);
    return true;
}
