/*
 * Paints the view's summaries in line with its columns. The footer keeps no figures or positions
 * of its own: each repaint asks the model for the totals and the header for the geometry. That is
 * why the constructor ties repainting to the signals of both, and to scrolling.
 */
#include "GridFooter.h"

#include "GridHeaderView.h"
#include "TableView.h"

#include "core/Texts.h"
#include "views/model/GridModel.h"
#include "views/model/NumberFormat.h"

#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kTextMargin = 4;

} // namespace

GridFooter::GridFooter(TableView &view, QWidget *parent)
    : QWidget(parent),
      m_view(view)
{
    setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // update() has several overloads; this picks the one without arguments, which can serve
    // signals of differing signatures.
    const auto repaint = qOverload<>(&QWidget::update);
    connect(&view.gridModel(), &GridModel::summariesChanged, this, repaint);
    connect(view.gridHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view.gridHeader(), &QHeaderView::sectionMoved, this, repaint);
    connect(view.gridHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(&view, &TableView::layoutApplied, this, repaint);
    connect(&view.gridModel(), &GridModel::summariesChanged, this, &GridFooter::fitColumns);
    connect(&view, &TableView::layoutApplied, this, &GridFooter::fitColumns);
}

// Asks for the text plus the margin that paintEvent() takes off on both sides. A text of 50 pixels
// needs 50 + 2 * 4 = 58.
void GridFooter::fitColumns()
{
    for (const FooterSummary &summary : m_view.footerSummaries())
        m_view.widenColumn(summary.column,
                           fontMetrics().horizontalAdvance(summaryText(summary.column)) + 2 * kTextMargin);
}

QSize GridFooter::sizeHint() const
{
    return {200, fontMetrics().height() + 10};
}

// Used for both measuring and painting, so the two agree on the text. The first summary found for
// the column decides.
QString GridFooter::summaryText(int column) const
{
    if (!m_view.isColumnShown(column))
        return {};
    const GridModel &model = m_view.gridModel();
    for (const FooterSummary &summary : m_view.footerSummaries()) {
        if (summary.column != column)
            continue;
        const double value = summary.kind == SummaryKind::Count ? model.visibleItemCount() : model.visibleSizeSum();
        return FormatNumber(TranslateText(summary.format), value);
    }
    return {};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    const GridHeaderView *header = m_view.gridHeader();
    // The viewport's left edge in the footer's own coordinates, found by way of the common parent.
    // With the viewport at 30 and the footer at 10 the offset is 20. mapTo() needs the footer's
    // parent to be an ancestor of the viewport.
    const int offset = m_view.viewport()->mapTo(parentWidget(), QPoint()).x() - x();
    painter.setPen(palette().color(QPalette::ButtonText));
    for (const FooterSummary &summary : m_view.footerSummaries()) {
        const QString text = summaryText(summary.column);
        if (text.isEmpty())
            continue;
        // The section position already takes horizontal scrolling into account.
        const QRect cell(offset + header->sectionViewportPosition(summary.column), 0,
                         header->sectionSize(summary.column), height());
        const Qt::Alignment alignment = summary.kind == SummaryKind::Sum ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(cell.adjusted(kTextMargin, 0, -kTextMargin, 0), alignment | Qt::AlignVCenter, text);
    }
}
