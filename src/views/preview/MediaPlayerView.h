#pragma once

#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

// Plays an audio or video file in the preview pane: the picture of a video, a play/pause button
// and a position slider. A file loads paused; when it cannot be played (no media backend, an
// unknown or damaged file) the view says so with cannotPlay() and shows nothing. The player and
// the video picture are made with the first file: making them loads the media backend, which
// most starts never need.
class MediaPlayerView : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPlayerView(QWidget *parent = nullptr);
    ~MediaPlayerView() override;

    // Loads the file paused. Returns false, without cannotPlay(), when nothing can play media.
    bool load(const QString &path);
    // Stops and lets go of the file.
    void stop();

signals:
    void cannotPlay();

private:
    void makePlayer();
    void togglePlaying();
    void showPlaybackState();
    void showPosition(qint64 milliseconds);
    void showDuration(qint64 milliseconds);
    qint64 position() const;
    qint64 duration() const;
    void failed();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoWidget *m_video = nullptr;
    QLabel *m_fileName = nullptr;
    QToolButton *m_playPause = nullptr;
    QSlider *m_position = nullptr;
    QLabel *m_time = nullptr;
};
