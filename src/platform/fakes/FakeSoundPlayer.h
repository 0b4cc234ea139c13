#pragma once

#include "platform/SoundPlayer.h"
#include "platform/fakes/PlatformCallLog.h"

#include <QStringList>

// Records the names of the sounds played, for tests.
class FakeSoundPlayer final : public SoundPlayer
{
public:
    explicit FakeSoundPlayer(PlatformCallLog log = std::make_shared<QStringList>());

    void play(const QString &soundName) override;

    QStringList played;

private:
    PlatformCallLog m_log;
};
