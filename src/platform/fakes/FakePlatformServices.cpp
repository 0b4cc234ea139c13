/*
 * Creates the fakes around one log, so a test can read the order of calls across services from a
 * single list.
 */
#include "platform/fakes/FakePlatformServices.h"

// `log` is declared before the fakes, so it is ready when they copy it.
FakePlatformServices::FakePlatformServices()
    : log(std::make_shared<QStringList>())
    , dockBadge(std::make_shared<FakeDockBadge>(log))
    , attention(std::make_shared<FakeAttentionRequester>(log))
    , sounds(std::make_shared<FakeSoundPlayer>(log))
    , activity(std::make_shared<FakeProcessActivity>(log))
{}

PlatformServices FakePlatformServices::services() const
{
    return {.dockBadge = dockBadge, .attention = attention, .sounds = sounds, .activity = activity};
}
