/*
 * Holds one image and paints it through pictureRect(), which is worked out anew at each paint and
 * so follows the widget's size.
 */
#include "PictureView.h"

#include <QImageReader>
#include <QPainter>

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setEnabled(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

bool PictureView::load(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, as cameras write it.
    reader.setAutoTransform(true);
    setImage(reader.read());
    return !m_image.isNull();
}

void PictureView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect PictureView::pictureRect() const
{
    QSize size = m_image.size();
    // An 800 x 600 picture in a 400 x 400 widget becomes 400 x 300, then centring puts its top at
    // 50.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    QRect shown(QPoint(), size);
    shown.moveCenter(rect().center());
    return shown;
}

void PictureView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_image);
}
