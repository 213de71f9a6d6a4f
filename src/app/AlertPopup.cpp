/*
 * Shows a short note in a small frameless window, one note at a time, and takes it away by timer
 * or on request. show() remembers a timed note with its deadline and starts the timer, or stops
 * the timer for a progress note; either way display() fills the labels, fits the height and moves
 * the window to the corner. The remembered note and deadline survive being covered, and close()
 * reads them to choose between bringing that note back, leaving it alone and ending in expire(),
 * which also serves the timer.
 */
#include "AlertPopup.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kMargin = 16;
constexpr int kWidth = 340;
} // namespace

AlertPopup::AlertPopup(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_caption(new QLabel(this)),
      m_text(new QLabel(this)),
      m_image(new QLabel(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("AlertPopup"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#AlertPopup { background: #2b579a; border: 1px solid #1e3f70; }"
                                 "QLabel { color: white; }"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_text->setWordWrap(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 12);
    grid->addWidget(m_image, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_caption, 0, 1);
    grid->addWidget(m_text, 1, 1);
    grid->setColumnStretch(1, 1);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &AlertPopup::expire);
}

void AlertPopup::show(const QString &caption, const QString &text, const QImage &image, int displayMs)
{
    const Note note{caption, text, image};
    m_showingProgress = displayMs <= 0;
    if (!m_showingProgress) {
        m_timedNote = note;
        m_timedNoteEnds = QDeadlineTimer(displayMs);
        m_timer->start(displayMs);
    } else {
        m_timer->stop();
    }
    display(note);
}

void AlertPopup::close()
{
    if (m_timedNote && !m_timedNoteEnds.hasExpired()) {
        if (m_showingProgress) {
            m_showingProgress = false;
            display(*m_timedNote);
            // A note of 5000 ms covered after 1000 and uncovered after 3000 gets the last 2000 ms.
            // The deadline can run out between the test above and this line, hence at least 1.
            m_timer->start(std::max<qint64>(1, m_timedNoteEnds.remainingTime()));
        }
        return;
    }
    expire();
}

void AlertPopup::expire()
{
    m_timer->stop();
    m_timedNote.reset();
    m_showingProgress = false;
    hide();
}

void AlertPopup::display(const Note &note)
{
    m_caption->setText(note.caption);
    m_text->setText(note.text);
    m_image->setVisible(!note.image.isNull());
    if (!note.image.isNull())
        m_image->setPixmap(
            QPixmap::fromImage(note.image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Wrapped text is as tall as the fixed width makes it.
    layout()->activate();
    // Done after the texts and picture are set, and before placeInCorner(), which counts back from
    // the final height.
    resize(kWidth, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : sizeHint().height());
    placeInCorner();
    QWidget::show();
    raise();
}

void AlertPopup::placeInCorner()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - kMargin, area.bottom() - height() - kMargin);
}
