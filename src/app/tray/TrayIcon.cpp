/*
 * Paints the program's icon at run time and hands it to a QSystemTrayIcon, which this object owns
 * as its parent. Qt's activation reasons come in through one connection and leave as
 * leftButtonDown or rightButtonDown; other reasons, such as a double or middle click, are dropped.
 * The capture state is kept nowhere but in the tip's text.
 */
#include "TrayIcon.h"

#include "core/Texts.h"

#include <QPainter>
#include <QSystemTrayIcon>

namespace {

QIcon applicationIcon()
{
    QPixmap pixmap(32, 32);
    // A new QPixmap has undefined content; without this fill the corners outside the rounded
    // square could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2b, 0x57, 0x9a));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("S"));
    return QIcon(pixmap);
}

} // namespace

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent),
      m_icon(new QSystemTrayIcon(applicationIcon(), this))
{
    setObjectName(QStringLiteral("pnid"));
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit leftButtonDown();
        else if (reason == QSystemTrayIcon::Context)
            emit rightButtonDown();
    });
}

bool TrayIcon::hostAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::show()
{
    m_icon->show();
}

void TrayIcon::hide()
{
    m_icon->hide();
}

void TrayIcon::setCaptureActive(bool active)
{
    const QString tip =
        QStringLiteral("Stow.it - ") + TranslateText(active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    // The prefix takes 10 of the 127 characters, so a translated word longer than 117 loses its
    // end.
    m_icon->setToolTip(tip.left(kMaxTipLength));
}

QString TrayIcon::toolTip() const
{
    return m_icon->toolTip();
}
