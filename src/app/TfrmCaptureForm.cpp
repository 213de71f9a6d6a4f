#include "TfrmCaptureForm.h"

#include <QKeyEvent>
#include <QPainter>

TfrmCaptureForm::TfrmCaptureForm(const QImage &picture)
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bm(picture)
{
    setObjectName(QStringLiteral("frmCaptureForm"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

QRect TfrmCaptureForm::normalisedRegion(QPoint start, QPoint end)
{
    const int left = std::min(start.x(), end.x());
    const int top = std::min(start.y(), end.y());
    const int right = std::max(start.x(), end.x());
    const int bottom = std::max(start.y(), end.y());
    return QRect(left, top, right - left, bottom - top);
}

bool TfrmCaptureForm::Execute(QRect &dragRect, const QImage &picture, const QRect &desktop)
{
    TfrmCaptureForm form(picture);
    form.setGeometry(desktop);
    form.setModal(true);
    form.show();
    form.raise();
    form.activateWindow();
    const bool finished = form.exec() == QDialog::Accepted;
    form.releaseKeyboard();
    if (finished)
        dragRect = normalisedRegion(form.FStartPoint, form.FEndPoint);
    return finished;
}

void TfrmCaptureForm::paintEvent(QPaintEvent *)
{
    // Escape must reach the window whatever had the focus: the keyboard is taken once the
    // window is on the screen (an X grab of a window not yet shown fails).
    if (!std::exchange(m_keyboardTaken, true))
        grabKeyboard();
    QPainter painter(this);
    painter.drawImage(0, 0, bm);
    if (!FDragging)
        return;
    // Drawn in the inverse of what lies under it, as a focus rectangle is.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const QRect region = normalisedRegion(FStartPoint, FEndPoint);
    painter.drawRect(region.adjusted(0, 0, -1, -1));
}

void TfrmCaptureForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FStartPoint = FEndPoint = event->position().toPoint();
    FDragging = true;
    update();
}

void TfrmCaptureForm::mouseMoveEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    FEndPoint = event->position().toPoint();
    update();
}

void TfrmCaptureForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    FEndPoint = event->position().toPoint();
    FDragging = false;
    // A release that follows Escape does not turn the cancel into a selection.
    if (!std::exchange(m_decided, true))
        accept();
}

void TfrmCaptureForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!std::exchange(m_decided, true))
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
