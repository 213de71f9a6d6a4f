/*
 * Draws one header-like button for each grouping column of the table view and turns clicks, drags
 * and drops into calls on that view. The panel stores no button list: buttons() derives the
 * rectangles anew from the model's grouping whenever it paints or looks up a position, and the
 * model's rebuilt signal asks for a repaint. A press remembers its column until a drag or a
 * release uses it up, so one press ends as a drag or a click, not both. A dragged column travels
 * as decimal text under the MIME type declared in GridHeaderView.
 */
#include "GroupByPanel.h"

#include "GridHeaderView.h"
#include "TableView.h"

#include "core/Texts.h"
#include "views/model/GridColumns.h"
#include "views/model/GridModel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolButton>

namespace {

constexpr int kMargin = 6;
constexpr int kButtonHeight = 22;
constexpr int kGap = 8;

// Data in another format comes back as an empty byte array, whose conversion fails, so a foreign
// drag yields -1 and not the 0 that toInt returns on failure.
int columnFromMime(const QMimeData *mime)
{
    bool ok = false;
    const int column = mime->data(QString::fromLatin1(GridHeaderView::kColumnMimeType)).toInt(&ok);
    return ok ? column : -1;
}

QString captionOf(int column)
{
    const GridColumnSpec *spec = FindColumn(TableViewColumns(), column);
    return spec ? TranslateText(spec->caption) : QString();
}

} // namespace

GroupByPanel::GroupByPanel(TableView &view, QWidget *parent)
    : QWidget(parent),
      m_view(view),
      m_clearFilter(new QToolButton(this))
{
    setObjectName(QStringLiteral("cxGrid1DBTableView1GroupByBox"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    // QWidget::update has several overloads, so the one without arguments must be picked by name.
    connect(&view.gridModel(), &GridModel::rebuilt, this, qOverload<>(&QWidget::update));

    m_clearFilter->setObjectName(QStringLiteral("btnClearFilter"));
    m_clearFilter->setText(TranslateText(QStringLiteral("Filtered: Clear Filter")));
    m_clearFilter->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_DialogResetButton)));
    m_clearFilter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_clearFilter->setAutoRaise(true);
    connect(m_clearFilter, &QToolButton::clicked, &view, &TableView::clearFilter);
    connect(&view.gridModel(), &GridModel::rebuilt, this, &GroupByPanel::updateClearFilterButton);
    updateClearFilterButton();
}

// Places the button by hand, since the panel has no layout. The size has to be adjusted before the
// move, because the position is reckoned from the button's width and height. That is also why a
// resize of the panel comes through here.
void GroupByPanel::updateClearFilterButton()
{
    const GridModel &model = m_view.gridModel();
    m_clearFilter->setVisible(model.isFilterActive() && !model.filter().isEmpty());
    m_clearFilter->adjustSize();
    m_clearFilter->move(width() - kMargin - m_clearFilter->width(), (height() - m_clearFilter->height()) / 2);
}

void GroupByPanel::resizeEvent(QResizeEvent *)
{
    updateClearFilterButton();
}

QSize GroupByPanel::sizeHint() const
{
    // 22 + 2 * 6 gives a height of 34, which the Fixed vertical policy makes binding in a layout.
    return {200, kButtonHeight + 2 * kMargin};
}

// Lays the buttons out from left to right in grouping order, one for each grouping entry. A
// caption 50 pixels wide gives a button 84 wide at x = 6, and the next one starts at 6 + 84 + 8 =
// 98.
std::vector<GroupByPanel::Button> GroupByPanel::buttons() const
{
    std::vector<Button> result;
    int left = kMargin;
    for (const ColumnSort &group : m_view.gridModel().grouping()) {
        const int width = fontMetrics().horizontalAdvance(captionOf(group.column)) + 34;
        result.push_back({group.column, QRect(left, kMargin, width, kButtonHeight)});
        left += width + kGap;
    }
    return result;
}

QRect GroupByPanel::buttonRect(int column) const
{
    for (const Button &button : buttons()) {
        if (button.column == column)
            return button.rect;
    }
    return {};
}

int GroupByPanel::buttonAt(const QPoint &position) const
{
    for (const Button &button : buttons()) {
        if (button.rect.contains(position))
            return button.column;
    }
    return -1;
}

// Counts the buttons whose centre is at or left of the position. With two buttons 84 wide at 6 and
// 98, the centres are 47 and 139, so a drop at x = 100 gives 1 and one at x = 200 gives 2, the
// end. A dragged column that is already grouped still has its button counted.
int GroupByPanel::insertPositionAt(const QPoint &position) const
{
    int index = 0;
    for (const Button &button : buttons()) {
        if (position.x() < button.rect.center().x())
            return index;
        ++index;
    }
    return index;
}

void GroupByPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(105));
    const std::vector<Button> list = buttons();
    if (list.empty()) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        // The hint gives way to the clear-filter button.
        const int right = m_clearFilter->isVisible() ? m_clearFilter->x() - kGap : width() - kMargin;
        const QRect hint(kMargin + 2, 0, right - kMargin - 2, height());
        const QString text = TranslateText(QStringLiteral("Drag a column header here to group by that column"));
        painter.drawText(hint, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideRight, hint.width()));
        return;
    }
    // Entry i of the grouping belongs to button i, because buttons() adds exactly one button for
    // each entry in the same order.
    const auto &grouping = m_view.gridModel().grouping();
    for (size_t i = 0; i < list.size(); ++i) {
        QStyleOptionHeader option;
        option.initFrom(this);
        // Without the orientation the style draws neither caption nor arrow.
        option.state |= QStyle::State_Horizontal | QStyle::State_Raised;
        option.orientation = Qt::Horizontal;
        option.rect = list[i].rect;
        option.text = captionOf(list[i].column);
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.sortIndicator =
            grouping[i].order == Qt::AscendingOrder ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
        // The style leaves the painter clipped after a header: each button gets a fresh state.
        painter.save();
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        painter.restore();
    }
}

void GroupByPanel::mousePressEvent(QMouseEvent *event)
{
    m_pressedColumn = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    m_pressPosition = event->position().toPoint();
}

void GroupByPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedColumn < 0
        || (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    const int column = m_pressedColumn;
    // Forgotten before exec, which runs until the drop: a release arriving later must not count as
    // a click and turn the group order round.
    m_pressedColumn = -1;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(GridHeaderView::kColumnMimeType), QByteArray::number(column));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab(buttonRect(column)));
    // Dropped where nothing takes it: the column is ungrouped, as when dropped on the headers.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction)
        m_view.ungroup(column);
}

void GroupByPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // The first test is needed because a release on bare panel also gives -1, which would match a
    // press that hit no button.
    if (m_pressedColumn >= 0 && buttonAt(event->position().toPoint()) == m_pressedColumn)
        m_view.toggleGroupOrder(m_pressedColumn);
    m_pressedColumn = -1;
}

// Qt sends move and drop events only to a widget that accepted the enter event, so dragMoveEvent
// and dropEvent lean on this check and do not repeat it.
void GroupByPanel::dragEnterEvent(QDragEnterEvent *event)
{
    const GridColumnSpec *spec = FindColumn(TableViewColumns(), columnFromMime(event->mimeData()));
    if (spec && !spec->has(NotGroupable))
        event->acceptProposedAction();
}

void GroupByPanel::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void GroupByPanel::dropEvent(QDropEvent *event)
{
    const int column = columnFromMime(event->mimeData());
    // For a button dragged within the panel, accepting makes exec in mouseMoveEvent return
    // something other than IgnoreAction. Without it the column would be ungrouped right after
    // being placed.
    event->acceptProposedAction();
    m_view.groupBy(column, insertPositionAt(event->position().toPoint()));
}
