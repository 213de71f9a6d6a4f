#pragma once

#include <QString>

// Plays sound files.
class SoundPort
{
public:
    virtual ~SoundPort() = default;
    // Plays the file to its end (bounded in time); nothing when it is missing or cannot play.
    virtual void playToEnd(const QString &path) = 0;
};
