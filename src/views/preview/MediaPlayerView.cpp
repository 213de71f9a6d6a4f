/*
 * Wraps a media player in a widget with a file name, a play button, a slider and a time label. The
 * constructor builds only the controls; the first load() calls makePlayer(), whose connections
 * then drive the display: the player's signals reach the show methods, while the button and slider
 * act on the player. Until then m_player, m_audio and m_video are null, so code that can run
 * earlier checks m_player. Each load() passes through stop(), which resets the view for the next
 * file.
 */
#include "MediaPlayerView.h"

#include "core/Texts.h"

#include <QAudioOutput>
#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

namespace {

constexpr int kControlsMargin = 6;

QString clockText(qint64 milliseconds)
{
    // Negative times count as zero. 75000 ms gives "1:15" and 3675000 ms gives "1:01:15".
    const QTime time = QTime(0, 0).addMSecs(int(std::max<qint64>(milliseconds, 0)));
    return time.toString(time.hour() > 0 ? QStringLiteral("h:mm:ss") : QStringLiteral("m:ss"));
}

} // namespace

MediaPlayerView::MediaPlayerView(QWidget *parent)
    : QWidget(parent)
{
    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("lblMediaFile"));
    m_fileName->setAlignment(Qt::AlignCenter);
    m_fileName->setWordWrap(true);

    m_playPause = new QToolButton(this);
    m_playPause->setObjectName(QStringLiteral("btnPlayPause"));
    m_playPause->setAutoRaise(true);
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setObjectName(QStringLiteral("tbMediaPosition"));
    m_position->setAccessibleName(TranslateText(QStringLiteral("Position")));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("lblMediaTime"));

    auto *controls = new QHBoxLayout;
    // The time must not touch the window's edge.
    controls->setContentsMargins(kControlsMargin, 0, kControlsMargin, kControlsMargin);
    controls->addWidget(m_playPause);
    controls->addWidget(m_position, 1);
    controls->addWidget(m_time);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(m_fileName);
    column->addStretch(1);
    column->addLayout(controls);
    connect(m_playPause, &QToolButton::clicked, this, &MediaPlayerView::togglePlaying);
    // Without a player these two calls give the idle look: the play icon, a disabled slider and
    // "0:00 / 0:00".
    showPlaybackState();
    showDuration(0);
}

MediaPlayerView::~MediaPlayerView() = default;

void MediaPlayerView::makePlayer()
{
    m_video = new QVideoWidget(this);
    m_video->setObjectName(QStringLiteral("vwMedia"));
    m_video->hide();
    // The cast relies on the constructor having installed a QVBoxLayout. Index 0 puts the video
    // above the file name.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_video, 1);
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayerView::showPlaybackState);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaPlayerView::showPosition);
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaPlayerView::showDuration);
    // sliderMoved comes only from the user's dragging, so the setValue() in showPosition() does
    // not seek the player.
    connect(m_position, &QSlider::sliderMoved, m_player, &QMediaPlayer::setPosition);
    // The file name stands in for the picture when there is none, as with a sound file.
    connect(m_player, &QMediaPlayer::hasVideoChanged, this, [this](bool video) {
        m_video->setVisible(video);
        m_fileName->setVisible(!video);
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            failed();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            failed();
    });
}

bool MediaPlayerView::load(const QString &path)
{
    if (!m_player)
        makePlayer();
    // Clears the previous file first, so a false return leaves no old name or picture behind.
    stop();
    if (!m_player->isAvailable())
        return false;
    m_fileName->setText(QFileInfo(path).fileName());
    m_player->setSource(QUrl::fromLocalFile(path));
    return true;
}

void MediaPlayerView::stop()
{
    if (m_player) {
        m_player->stop();
        // The empty source is what releases the file; stopping alone would keep it set.
        m_player->setSource(QUrl());
        m_video->hide();
    }
    m_fileName->show();
    m_fileName->clear();
    showDuration(0);
}

void MediaPlayerView::togglePlaying()
{
    if (!m_player)
        return;
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void MediaPlayerView::showPlaybackState()
{
    const bool playing = m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playPause->setToolTip(playing ? TranslateText(QStringLiteral("Pause")) : TranslateText(QStringLiteral("Play")));
}

void MediaPlayerView::showPosition(qint64 milliseconds)
{
    // While the user holds the handle, playback must not pull it away; the time text still
    // follows.
    if (!m_position->isSliderDown())
        m_position->setValue(int(milliseconds));
    m_time->setText(clockText(milliseconds) + QStringLiteral(" / ") + clockText(duration()));
}

void MediaPlayerView::showDuration(qint64 milliseconds)
{
    // The range comes first because QSlider clamps a value to its range; showPosition() then
    // refreshes the total time as well.
    m_position->setRange(0, int(milliseconds));
    m_position->setEnabled(milliseconds > 0);
    showPosition(position());
}

qint64 MediaPlayerView::position() const
{
    return m_player ? m_player->position() : 0;
}

qint64 MediaPlayerView::duration() const
{
    return m_player ? m_player->duration() : 0;
}

void MediaPlayerView::failed()
{
    // Reached only through connections made in makePlayer(), so m_player is set here.
    m_player->stop();
    emit cannotPlay();
}
