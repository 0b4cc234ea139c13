#pragma once

#include "platform/PlatformServices.h"
#include "platform/fakes/FakeAttentionRequester.h"
#include "platform/fakes/FakeDockBadge.h"
#include "platform/fakes/FakeProcessActivity.h"
#include "platform/fakes/FakeSoundPlayer.h"
#include "platform/fakes/PlatformCallLog.h"

#include <memory>

// A full set of recording fakes sharing one call log, for tests of code that takes
// PlatformServices.
struct FakePlatformServices
{
    FakePlatformServices();

    PlatformCallLog log;
    std::shared_ptr<FakeDockBadge> dockBadge;
    std::shared_ptr<FakeAttentionRequester> attention;
    std::shared_ptr<FakeSoundPlayer> sounds;
    std::shared_ptr<FakeProcessActivity> activity;

    // The fakes, to hand to the code under test.
    PlatformServices services() const;
};
