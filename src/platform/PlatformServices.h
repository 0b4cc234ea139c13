#pragma once

#include "platform/AttentionRequester.h"
#include "platform/DockBadge.h"
#include "platform/ProcessActivity.h"
#include "platform/SoundPlayer.h"

#include <functional>
#include <memory>

// The operating-system services the conversion queue uses, handed over as one value.
struct PlatformServices
{
    std::shared_ptr<DockBadge> dockBadge;
    std::shared_ptr<AttentionRequester> attention;
    std::shared_ptr<SoundPlayer> sounds;
    std::shared_ptr<ProcessActivity> activity;

    // The services of the running desktop session: launcher entry on the session bus, event
    // sounds, the portal or logind to stay awake. `windowAlert` is how the GUI layer adds an alert
    // of its windows to each attention request; headless programs leave it empty.
    static PlatformServices desktop(std::function<void()> windowAlert = {});
};
