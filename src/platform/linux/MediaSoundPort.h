#pragma once

#include "platform/SoundPort.h"

#include <memory>

class QMediaPlayer;
class QAudioOutput;

// Plays through Qt Multimedia. Playback runs on while the program goes on: waiting for the end
// would hold up the next clipboard change, and a nested event loop would let it in halfway.
class MediaSoundPort : public SoundPort
{
public:
    MediaSoundPort();
    ~MediaSoundPort() override;
    void playToEnd(const QString &path) override;

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
