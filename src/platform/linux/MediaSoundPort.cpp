/*
 * Plays one local file at a time; a new call cuts off the sound still running.
 */
#include "MediaSoundPort.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

MediaSoundPort::MediaSoundPort() = default;
MediaSoundPort::~MediaSoundPort() = default;

void MediaSoundPort::playToEnd(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    // Made at the first file that exists, then kept for later sounds.
    if (!m_player) {
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}
