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
      m_caption(new QLabel(this)), m_text(new QLabel(this)), m_image(new QLabel(this)), m_timer(new QTimer(this))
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
    connect(m_timer, &QTimer::timeout, this, &AlertPopup::close);
}

void AlertPopup::show(const QString &caption, const QString &text, const QImage &image, int displayMs)
{
    m_caption->setText(caption);
    m_text->setText(text);
    m_image->setVisible(!image.isNull());
    if (!image.isNull())
        m_image->setPixmap(QPixmap::fromImage(image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    adjustSize();
    placeInCorner();
    QWidget::show();
    raise();
    if (displayMs > 0)
        m_timer->start(displayMs);
    else
        m_timer->stop();
}

void AlertPopup::close()
{
    m_timer->stop();
    hide();
}

void AlertPopup::placeInCorner()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - kMargin, area.bottom() - height() - kMargin);
}
