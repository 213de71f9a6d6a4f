#include "RibbonBar.h"
#include "storage/Texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

RibbonBar::RibbonBar(QWidget *parent)
    : QWidget(parent), m_switch(new QCheckBox(TranslateText(QStringLiteral("Active")), this)),
      m_status(new QLabel(this)), m_menuButton(new QToolButton(this))
{
    m_menuButton->setObjectName(QStringLiteral("dxRibbon1ApplicationButton"));
    m_menuButton->setText(TranslateText(QStringLiteral("Menu")));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setMenu(new QMenu(m_menuButton));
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
    m_status->setGeometry(12, kControlsTop, std::max(0, width() - kSwitchFromRight - 24), m_switch->height());
    m_menuButton->adjustSize();
    m_menuButton->move(width() - m_menuButton->width() - 6, (30 - m_menuButton->height()) / 2);
}

void RibbonBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.fillRect(QRect(0, 0, width(), 30), QColor(0x2b, 0x57, 0x9a));
    p.setPen(Qt::white);
    QFont title = font();
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(12, 0, width() - 24, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Stow.it"));
    p.setPen(QColor(0xc5, 0xd2, 0xe3));
    p.drawLine(0, height() - 1, width(), height() - 1);
}
