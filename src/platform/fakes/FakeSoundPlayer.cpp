/*
 * Notes each play in its own list and the shared log.
 */
#include "platform/fakes/FakeSoundPlayer.h"

#include <utility>

FakeSoundPlayer::FakeSoundPlayer(PlatformCallLog log)
    : m_log(std::move(log))
{}

void FakeSoundPlayer::play(const QString &soundName)
{
    played.append(soundName);
    // The log must not be null here.
    m_log->append(QStringLiteral("sound ") + soundName);
}
