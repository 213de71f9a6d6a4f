#pragma once

#include "platform/Alerts.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;

// A note in the bottom-right corner of the screen, above other windows, that never takes the
// focus: caption, text, an optional picture. A timed note closes after its display time; a
// progress note (display time 0) when told. Closing a progress note that covered a timed one gives
// the timed one back its place for the rest of its time, and close() never cuts a timed note short:
// a warning is never lost under a preview's or a copy's progress.
class AlertPopup : public QWidget, public Alerts
{
    Q_OBJECT
public:
    explicit AlertPopup(QWidget *parent = nullptr);

    void show(const QString &caption, const QString &text, const QImage &image, int displayMs) override;
    void close() override;

private:
    struct Note
    {
        QString caption;
        QString text;
        QImage image;
    };
    void display(const Note &note);
    void expire();
    void placeInCorner();

    QLabel *m_caption;
    QLabel *m_text;
    QLabel *m_image;
    QTimer *m_timer;
    std::optional<Note> m_timedNote;
    QDeadlineTimer m_timedNoteEnds;
    bool m_showingProgress = false;
};
