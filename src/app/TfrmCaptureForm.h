#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>

// The full-screen selection window of "Add Image Item": a frozen picture of the desktop, over
// which the user drags a rectangle with the left button; Escape cancels.
class TfrmCaptureForm : public QDialog
{
    Q_OBJECT
public:
    // Shows the picture over the desktop area it was taken from. True when a drag was finished;
    // dragRect is then the region in the picture's coordinates (right and bottom outside it).
    static bool Execute(QRect &dragRect, const QImage &picture, const QRect &desktop);

    // The region between two points, whichever corner the drag began at.
    static QRect normalisedRegion(QPoint start, QPoint end);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit TfrmCaptureForm(const QImage &picture);

    QImage bm;
    QPoint FStartPoint;
    QPoint FEndPoint;
    bool FDragging = false;
    bool m_keyboardTaken = false;
    bool m_decided = false; // a drag finished or Escape pressed: the first one counts
};
