/*
 * Draws the built-in content-type icons in code, keeps them in one list with images added later,
 * and writes that list to a cache file and reads it back. A position in the list is the content
 * type, so the order must survive a save and a load. Images that enter by append or load pass
 * through fitted, which gives them the common size and pixel format. The cache is a header of
 * magic, version and count, then one PNG byte array per image.
 */
#include "ContentTypeIcons.h"

#include "files/AtomicFile.h"
#include "files/StorageError.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// QDataStream writes big-endian by default, so the file starts with these four letters in this
// order.
constexpr quint32 kIconsMagic = 0x53494943; // "SIIC"
constexpr quint16 kIconsVersion = 1;

QImage blankImage()
{
    QImage image(ContentTypeIcons::kSize, ContentTypeIcons::kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without the fill, the parts no shape covers would
    // show garbage.
    image.fill(Qt::transparent);
    return image;
}

// The letters are drawn as strokes so that the icons never depend on installed fonts.
void drawScreen(QPainter &p, const std::function<void(QPainter &)> &letters)
{
    // The pen reaches 0.75 to each side of the outline, so the screen covers 1 to 23 across.
    p.setPen(QPen(QColor(0x34, 0x49, 0x5e), 1.5));
    p.setBrush(QColor(0xe3, 0xee, 0xfa));
    p.drawRoundedRect(QRectF(1.75, 2.75, 20.5, 14.5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x34, 0x49, 0x5e));
    p.drawRect(QRectF(10, 17.5, 4, 2.5));
    p.drawRoundedRect(QRectF(6.5, 19.5, 11, 2), 1, 1);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Without this, a path among the letters would be filled with the stand's colour.
    p.setBrush(Qt::NoBrush);
    letters(p);
}

// A screen showing letters drawn by the given strokes.
QImage screenIcon(const std::function<void(QPainter &)> &letters)
{
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawScreen(p, letters);
    return image;
}

QImage textIcon()
{
    return screenIcon([](QPainter &q) {
        q.drawLine(QPointF(7.5, 6.5), QPointF(16.5, 6.5));
        q.drawLine(QPointF(12, 6.5), QPointF(12, 14));
    });
}

QImage htmlIcon()
{
    return screenIcon([](QPainter &q) {
        q.drawLine(QPointF(8, 6), QPointF(8, 14));
        q.drawLine(QPointF(16, 6), QPointF(16, 14));
        q.drawLine(QPointF(8, 10), QPointF(16, 10));
    });
}

QImage richTextIcon()
{
    return screenIcon([](QPainter &q) {
        // Takes the place of the blue pen that drawScreen set just before this call.
        q.setPen(QPen(QColor(0xb0, 0x2a, 0x2a), 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        QPainterPath r;
        r.moveTo(5, 14.2);
        r.lineTo(5, 6);
        r.lineTo(8.2, 6);
        r.cubicTo(10.6, 6, 10.6, 10, 8.2, 10);
        r.lineTo(5, 10);
        r.moveTo(7.6, 10);
        r.lineTo(10.2, 14.2);
        q.drawPath(r);
        q.drawLine(QPointF(12, 6), QPointF(19, 6));
        q.drawLine(QPointF(15.5, 6), QPointF(15.5, 14.2));
    });
}

QImage documentIcon()
{
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.moveTo(4.5, 1.5);
    page.lineTo(14.5, 1.5);
    page.lineTo(19.5, 6.5);
    page.lineTo(19.5, 22.5);
    page.lineTo(4.5, 22.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x5a, 0x67, 0x75), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(14.5, 1.5);
    fold.lineTo(14.5, 6.5);
    fold.lineTo(19.5, 6.5);
    p.setBrush(QColor(0xd8, 0xdf, 0xe6));
    p.drawPath(fold);
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xb6), 1));
    // Four lines, at y 10, 13, 16 and 19. The added 0.5 centres the 1 wide pen on a pixel row, so
    // 10.5 fills row 10 sharply.
    for (int y = 10; y <= 19; y += 3)
        p.drawLine(QPointF(7, y + 0.5), QPointF(17, y + 0.5));
    return image;
}

QImage folderIcon()
{
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xb7, 0x86, 0x1c), 1));
    QPainterPath back;
    back.moveTo(1.5, 5.5);
    back.lineTo(8.5, 5.5);
    back.lineTo(10.5, 7.5);
    back.lineTo(22.5, 7.5);
    back.lineTo(22.5, 19.5);
    back.lineTo(1.5, 19.5);
    back.closeSubpath();
    p.setBrush(QColor(0xe8, 0xb3, 0x3c));
    p.drawPath(back);
    // The front is painted over the back, which still shows above y 9.5, where the tab is.
    p.setBrush(QColor(0xf7, 0xcf, 0x5f));
    p.drawRoundedRect(QRectF(1.5, 9.5, 21, 10), 1, 1);
    return image;
}

QImage pictureIcon()
{
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6b, 0x4f, 0x2e), 1.5));
    p.setBrush(QColor(0xbf, 0xe3, 0xff));
    p.drawRect(QRectF(1.75, 3.75, 20.5, 16.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc9, 0x2e));
    p.drawEllipse(QPointF(16.5, 8.5), 2, 2);
    QPainterPath hills;
    // The hills meet the inner edge of the frame: on the left 1.75 plus half the 1.5 wide pen is
    // 2.5, at the bottom 20.25 less 0.75 is 19.5.
    hills.moveTo(2.5, 19.5);
    hills.lineTo(8.5, 11);
    hills.lineTo(12.5, 16);
    hills.lineTo(15, 13.5);
    hills.lineTo(21.5, 19.5);
    hills.closeSubpath();
    p.setBrush(QColor(0x3c, 0x9a, 0x4a));
    p.drawPath(hills);
    return image;
}

QImage globeIcon()
{
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(12, 12);
    p.setPen(QPen(QColor(0x1c, 0x5a, 0x9c), 1.2));
    p.setBrush(QColor(0x4f, 0x9d, 0xe8));
    p.drawEllipse(c, 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe6, 0xf2, 0xff), 1));
    p.drawEllipse(c, 4.5, 10);
    p.drawLine(QPointF(12, 2), QPointF(12, 22));
    p.drawLine(QPointF(2, 12), QPointF(22, 12));
    // At 5 from the centre, a circle of radius 10 reaches about 8.66 to each side, so 3.6 to 20.4
    // stays just inside it.
    p.drawLine(QPointF(3.6, 7), QPointF(20.4, 7));
    p.drawLine(QPointF(3.6, 17), QPointF(20.4, 17));
    return image;
}

QImage fitted(const QImage &image)
{
    // A null image still takes a place in the list, so the positions after it do not shift.
    if (image.isNull())
        return blankImage();
    if (image.width() == ContentTypeIcons::kSize && image.height() == ContentTypeIcons::kSize)
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage scaled =
        image.scaled(ContentTypeIcons::kSize, ContentTypeIcons::kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage out = blankImage();
    QPainter p(&out);
    // Centres the shorter side: a 48 x 24 image scales to 24 x 12 and is drawn at 0, 6, with
    // transparent strips above and below.
    p.drawImage((ContentTypeIcons::kSize - scaled.width()) / 2, (ContentTypeIcons::kSize - scaled.height()) / 2,
                scaled);
    return out;
}

} // namespace

ContentTypeIcons::ContentTypeIcons()
    : m_images(builtInImages())
{
}

QList<QImage> ContentTypeIcons::builtInImages()
{
    // In the order of the content-type codes 0 to 6.
    return {textIcon(), documentIcon(), folderIcon(), pictureIcon(), globeIcon(), htmlIcon(), richTextIcon()};
}

QImage ContentTypeIcons::image(qint32 contentType) const
{
    return contentType >= 0 && contentType < m_images.size() ? m_images[contentType] : QImage();
}

int ContentTypeIcons::append(const QImage &image)
{
    m_images.append(fitted(image));
    // The index of the new last image; the first one added after the seven built-in images gets 7.
    return int(m_images.size()) - 1;
}

void ContentTypeIcons::load(const QString &path)
{
    const QByteArray bytes = ReadWholeFile(path);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kIconsMagic || version != kIconsVersion)
        throw StorageError(QStringLiteral("%1 is not an icon cache, or it is damaged.").arg(path));
    QList<QImage> images;
    // Nothing is reserved for count, so a number that is too large ends at the first read past the
    // data.
    for (quint32 i = 0; i < count; ++i) {
        QByteArray png;
        in >> png;
        QImage image;
        if (in.status() != QDataStream::Ok || !image.loadFromData(png, "PNG"))
            throw StorageError(QStringLiteral("The icon cache %1 is damaged.").arg(path));
        images.append(fitted(image));
    }
    // Assigned only after every image was read, so a throw above leaves the old list. The built-in
    // images are replaced too.
    m_images = images;
}

void ContentTypeIcons::save(const QString &path) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Must match the version set in load, since it fixes the stream's encoding whatever Qt the
    // program runs with.
    out.setVersion(QDataStream::Qt_6_4);
    out << kIconsMagic << kIconsVersion << quint32(m_images.size());
    for (const QImage &image : m_images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        out << png;
    }
    WriteFileAtomically(path, bytes);
}
