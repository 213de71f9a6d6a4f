/*
 * Lays out and paints one card from the column specifications in CardViewRows(). cardLayers()
 * groups the rows into layers that stand side by side, and cells() turns them into rectangles for
 * one record. Painting, editor placement, tooltips and the view's hit test all start from those
 * rectangles, so a change to the layout belongs in cells(). sizeHint() uses the specifications
 * alone and gives cards one height, whatever rows a record leaves empty.
 */
#include "CardDelegate.h"

#include "CardView.h"

#include "core/Texts.h"
#include "views/model/GridColumns.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kGroupNameMaxLength = 0; // the card view's editor sets no limit of its own

// The caption colours of a selected card, after the record's position.
const QColor kOddCaption(0xdc, 0xe6, 0xf4);
const QColor kEvenCaption(0xee, 0xf3, 0xfa);

struct Layer
{
    std::vector<const GridColumnSpec *> rows;
    int width = 0; // 0: what the other layers leave
};

// A layer starts at the first visible row and at each later visible one marked BeginsLayer; a
// hidden row is skipped before that mark is looked at. The layer takes the largest width among its
// rows, and stays at 0 when none of them gives one. The layers point into the list that
// CardViewRows() returns, so that list must outlive them.
std::vector<Layer> cardLayers()
{
    std::vector<Layer> layers;
    for (const GridColumnSpec &spec : CardViewRows()) {
        if (spec.has(HiddenByDefault))
            continue;
        if (layers.empty() || spec.has(BeginsLayer))
            layers.emplace_back();
        layers.back().rows.push_back(&spec);
        layers.back().width = std::max(layers.back().width, spec.width);
    }
    return layers;
}

int linesOf(const GridColumnSpec &spec)
{
    return spec.has(TwoLinesHigh) ? 2 : 1;
}

// The picture, Favorite and Protected columns are not judged by their text: cells() keeps their
// rows when the text is empty and never widens a layer for them.
bool showsText(int column)
{
    return column != ItemTableModel::kImageColumn && column != int(ItemField::Favorite)
           && column != int(ItemField::Protected);
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

CardDelegate::CardDelegate(CardView &view, GroupNameList &groups)
    : GridCellDelegate(groups, kGroupNameMaxLength, &view),
      m_view(view)
{
}

int CardDelegate::editedColumn(const QModelIndex &index) const
{
    return index.column();
}

std::vector<CardDelegate::Cell> CardDelegate::cells(const QRect &card, const QModelIndex &index) const
{
    std::vector<Cell> result;
    const QRect inner = card.adjusted(CardView::kBorder, CardView::kBorder, -CardView::kBorder, -CardView::kBorder);
    const QFontMetrics bold(boldFont(m_view.font()));
    int left = inner.left();
    const QFontMetrics plain(m_view.font());
    for (const Layer &layer : cardLayers()) {
        // The widest caption sets where the values of the whole layer begin. Rows later left out
        // as empty are measured too, so the values line up from card to card. The font is bold
        // because paintCell() draws captions in bold.
        int captionWidth = 0;
        for (const GridColumnSpec *spec : layer.rows) {
            if (!spec->has(NoCaptionShown))
                captionWidth = std::max(captionWidth, bold.horizontalAdvance(TranslateText(spec->caption) + u':') + 6);
        }
        // QRect::right() is the last pixel inside, hence the + 1: from left 2 to right 201 there
        // are 200 pixels.
        int width = layer.width > 0 ? layer.width : inner.right() + 1 - left;
        // A layer of its own width grows rather than cut a number short.
        for (const GridColumnSpec *spec : layer.rows) {
            const QString value = index.siblingAtColumn(spec->modelColumn).data(Qt::DisplayRole).toString();
            // With a set width of 100, a caption width of 40 and a value 70 wide, the layer grows
            // to 116 and the next one starts further right. The layer that takes the remaining
            // width does not grow; its long texts are elided when painted.
            if (layer.width > 0 && showsText(spec->modelColumn) && !spec->has(NoCaptionShown))
                width = std::max(width, captionWidth + plain.horizontalAdvance(value) + 6);
        }
        int top = inner.top();
        for (const GridColumnSpec *spec : layer.rows) {
            const QString value = index.siblingAtColumn(spec->modelColumn).data(Qt::DisplayRole).toString();
            // Rows without a value are left out, but for those edited in place.
            if (showsText(spec->modelColumn) && value.isEmpty() && !spec->has(Editable))
                continue;
            const QRect row(left, top, width, CardView::kLineHeight * linesOf(*spec));
            // Only rows that are kept move the top down, so the rows below an empty one close up.
            top = row.bottom() + 1;
            if (spec->has(NoCaptionShown)) {
                result.push_back({spec->modelColumn, {}, {}, row});
                continue;
            }
            QRect caption = row;
            caption.setWidth(captionWidth);
            result.push_back(
                {spec->modelColumn, TranslateText(spec->caption), caption, row.adjusted(captionWidth, 0, 0, 0)});
        }
        left += width + 1; // the layer separator
    }
    return result;
}

// Takes the tallest layer with all its rows counted, even those cells() may leave out: layers of 5
// single rows and of 2 single and 1 double row need 5 lines. The view relies on uniform sizes, so
// the result must not come to depend on the index.
QSize CardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    int lines = 0;
    for (const Layer &layer : cardLayers()) {
        int layerLines = 0;
        for (const GridColumnSpec *spec : layer.rows)
            layerLines += linesOf(*spec);
        lines = std::max(lines, layerLines);
    }
    return {m_view.cardWidth(), lines * CardView::kLineHeight + 2 * CardView::kBorder};
}

void CardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, palette.color(QPalette::Base));
    painter->setPen(
        QPen(selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid), CardView::kBorder));
    // The pen is centred on the outline, so the rectangle is drawn in by 1 on each side.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    const std::vector<Cell> list = cells(option.rect, index);
    for (const Cell &cell : list)
        paintCell(painter, cell, index, selected);
    // The separator between the two layers.
    const auto rightLayer =
        std::find_if(list.begin(), list.end(), [](const Cell &c) { return c.column == int(ItemField::Caption); });
    // The Caption row marks the left edge of its layer; when that row was left out, no line is
    // drawn. One pixel to its left is the gap that cells() leaves between layers.
    if (rightLayer != list.end()) {
        const int x = rightLayer->captionRect.left() - 1;
        painter->setPen(palette.color(QPalette::Midlight));
        painter->drawLine(x, option.rect.top() + CardView::kBorder, x, option.rect.bottom() - CardView::kBorder);
    }
    painter->restore();
}

void CardDelegate::paintCell(QPainter *painter, const Cell &cell, const QModelIndex &index, bool selected) const
{
    const QPalette &palette = m_view.palette();
    if (!cell.caption.isEmpty()) {
        painter->setFont(boldFont(m_view.font()));
        if (selected) {
            // Rows count from 0, so the first record gets the even colour.
            painter->fillRect(cell.captionRect, index.row() % 2 == 1 ? kOddCaption : kEvenCaption);
            painter->setPen(Qt::black);
        } else {
            painter->setPen(palette.color(QPalette::Text));
        }
        painter->drawText(cell.captionRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, cell.caption + u':');
    }
    if (selected)
        painter->fillRect(cell.valueRect, palette.color(QPalette::Highlight));
    const QModelIndex value = index.siblingAtColumn(cell.column);
    const QPixmap pixmap = value.data(Qt::DecorationRole).value<QPixmap>();
    if (!pixmap.isNull()) {
        QRect target(QPoint(), pixmap.size());
        // Centring sets both directions; moveLeft() then changes only the horizontal one, leaving
        // the picture at the left and centred in height.
        target.moveCenter(cell.valueRect.center());
        target.moveLeft(cell.valueRect.left() + 2);
        painter->drawPixmap(target, pixmap);
    }
    const QString text = value.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    painter->setFont(m_view.font());
    painter->setPen(selected ? Qt::white : palette.color(QPalette::Text));
    const GridColumnSpec *spec = FindColumn(CardViewRows(), cell.column);
    // A column that is not found in the card's list is aligned left.
    const Qt::Alignment alignment = spec && spec->has(Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
    const QRect textRect = cell.valueRect.adjusted(2, 0, -2, 0);
    // The value is painted on one line, so breaks become spaces. Removing the carriage return
    // makes "\r\n" a single space, not two.
    QString line = QString(text).replace(u'\n', u' ').remove(u'\r');
    line.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
    painter->drawText(textRect, alignment | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(line, Qt::ElideRight, textRect.width()));
}

// The view gives the whole card as the rectangle for whichever column is edited, so the place of
// the value has to be looked up. Editable rows have a cell even when empty, which lets an empty
// value be filled in.
void CardDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    for (const Cell &cell : cells(option.rect, index)) {
        if (cell.column == index.column())
            editor->setGeometry(cell.valueRect);
    }
}

bool CardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return GridCellDelegate::helpEvent(event, view, option, index);
    for (const Cell &cell : cells(option.rect, index)) {
        if (!cell.valueRect.contains(event->pos()))
            continue;
        const QString text = index.siblingAtColumn(cell.column).data(Qt::DisplayRole).toString();
        // The 4 pixels are the margins of 2 on each side that paintCell() takes off, so this is
        // the same width to which the text was elided.
        if (!text.isEmpty() && m_view.fontMetrics().horizontalAdvance(text) > cell.valueRect.width() - 4) {
            QToolTip::showText(event->globalPos(), text, view, cell.valueRect);
            return true;
        }
    }
    // Reached over captions, gaps and texts that fit: a tip still showing for another cell is
    // taken down.
    QToolTip::hideText();
    return true;
}
