#pragma once

#include <QString>

// Plays the short system sounds that mark the end of a batch.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Sound names as the application knows them: "Basso" (something failed) and "Glass" (all went
    // well). A name this player does not know, or a system that cannot play sounds, plays nothing.
    virtual void play(const QString &soundName) = 0;
};
