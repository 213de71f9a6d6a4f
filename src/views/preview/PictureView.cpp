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
    reader.setAutoTransform(true);
    m_image = reader.read();
    update();
    return !m_image.isNull();
}

void PictureView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void PictureView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QSize size = m_image.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}
