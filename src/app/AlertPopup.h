#pragma once

#include "platform/Alerts.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

// A note in the bottom-right corner of the screen, above other windows, that never takes the
// focus: caption, text, an optional picture; it closes after its display time or when told.
class AlertPopup : public QWidget, public Alerts
{
    Q_OBJECT
public:
    explicit AlertPopup(QWidget *parent = nullptr);

    void show(const QString &caption, const QString &text, const QImage &image, int displayMs) override;
    void close() override;

private:
    void placeInCorner();

    QLabel *m_caption;
    QLabel *m_text;
    QLabel *m_image;
    QTimer *m_timer;
};
