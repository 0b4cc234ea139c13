#pragma once

#include "platform/SoundPlayer.h"

#include <QString>

struct ca_context;

// Event sounds of the desktop's sound theme, through libcanberra.
class CanberraSoundPlayer final : public SoundPlayer
{
public:
    // `applicationId` is the desktop file id, so that sound settings per application apply.
    explicit CanberraSoundPlayer(const QString &applicationId);
    ~CanberraSoundPlayer() override;

    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    void play(const QString &soundName) override;

    // The sound theme's event id for one of the application's sound names; empty when unknown.
    static QString eventId(const QString &soundName);

private:
    // Absent when libcanberra could not set up; every play is then silent.
    ca_context *m_context = nullptr;
};
