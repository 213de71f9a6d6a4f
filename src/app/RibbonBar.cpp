/*
 * Builds a strip of fixed height whose children are placed by hand, without a layout. The
 * application button gets its place once, in the constructor; the switch and the status label are
 * placed again at each resize, because they depend on the width. The title band and the bottom
 * line are painted beneath them.
 */
#include "RibbonBar.h"

#include "core/Texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kTitleBand = 30;

} // namespace

RibbonBar::RibbonBar(QWidget *parent)
    : QWidget(parent),
      m_switch(new QCheckBox(TranslateText(QStringLiteral("Active")), this)),
      m_status(new QLabel(this))
{
    // The member is a plain QAbstractButton, so this local keeps the type that setAutoRaise needs.
    auto *applicationButton = new QToolButton(this);
    m_applicationButton = applicationButton;
    applicationButton->setObjectName(QStringLiteral("dxRibbon1ApplicationButton"));
    applicationButton->setText(QStringLiteral("Stow.it"));
    applicationButton->setAutoRaise(true);
    applicationButton->setStyleSheet(
        QStringLiteral("QToolButton { color: white; font-weight: bold; border: none; padding: 0 8px; }"
                       "QToolButton:hover { background: rgba(255, 255, 255, 40); }"));
    applicationButton->setGeometry(4, 0, 80, kTitleBand);
    setObjectName(QStringLiteral("dxRibbon1"));
    m_switch->setObjectName(QStringLiteral("cbActive"));
    m_status->setObjectName(QStringLiteral("cxLabel1"));
    setFixedHeight(kControlsTop + 28);
}

void RibbonBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_switch->adjustSize();
    m_switch->move(width() - kSwitchFromRight, kControlsTop);
    // At a width of 400 the switch starts at 320 and the label runs from 12 to 308; max keeps a
    // narrow bar from giving a negative width.
    m_status->setGeometry(12, kControlsTop, std::max(0, width() - kSwitchFromRight - 24), m_switch->height());
}

void RibbonBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.fillRect(QRect(0, 0, width(), kTitleBand), QColor(0x2b, 0x57, 0x9a));
    p.setPen(QColor(0xc5, 0xd2, 0xe3));
    p.drawLine(0, height() - 1, width(), height() - 1);
}
