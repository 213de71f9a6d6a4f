/*
 * Paints three 16 by 16 icons with vector calls and hands them out by enum value. Each drawing
 * function starts from a transparent pixmap; SmallImagePixmap runs it on the first request for its
 * picture and returns the kept result afterwards. QPixmap needs a GUI application, so the first
 * request must come after that is created.
 */
#include "SmallImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr int kSize = 16;

QPixmap lock()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x5f, 0x6b), 2));
    // Qt counts arc angles in sixteenths of a degree: 180 * 16 is the upper half circle, whose
    // ends at y = 5.5 the two lines carry on downwards.
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0xa8, 0x20));
    p.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
    return pixmap;
}

QPixmap bell()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1));
    p.setBrush(QColor(0xf2, 0xc0, 0x30));
    QPainterPath body;
    body.moveTo(3, 12);
    body.cubicTo(5, 10, 4, 3, 8, 3);
    // Mirrors the first curve about x = 8.
    body.cubicTo(12, 3, 11, 10, 13, 12);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QPointF(8, 13.5), 1.6, 1.6);
    return pixmap;
}

QPixmap star()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the two radii; the first, at -90 degrees,
        // is the top tip (8, 1) because y grows downwards.
        const double radius = i % 2 == 0 ? 7.5 : 3.2;
        const double angle = qDegreesToRadians(-90.0 + 36.0 * i);
        points << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(0xc0, 0x80, 0x00), 1));
    p.setBrush(QColor(0xff, 0xc8, 0x20));
    p.drawPolygon(points);
    return pixmap;
}

} // namespace

QPixmap SmallImagePixmap(SmallImage image)
{
    switch (image) {
    case SmallImage::Protected: {
        static const QPixmap pixmap = lock();
        return pixmap;
    }
    case SmallImage::Reminder: {
        static const QPixmap pixmap = bell();
        return pixmap;
    }
    case SmallImage::Favorite: {
        static const QPixmap pixmap = star();
        return pixmap;
    }
    }
    return {};
}
