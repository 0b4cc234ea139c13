#pragma once

#include "platform/AttentionRequester.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class LauncherEntry;

// Marks the launcher entry `urgent` for a moment, like a short bounce of the icon, and calls the
// window alert that the GUI layer supplies (the headless build has no windows to alert).
class DesktopAttentionRequester final : public AttentionRequester
{
public:
    static constexpr std::chrono::milliseconds defaultUrgentDuration{1000};

    explicit DesktopAttentionRequester(std::shared_ptr<const LauncherEntry> entry,
                                       std::function<void()> windowAlert = {},
                                       std::chrono::milliseconds urgentDuration = defaultUrgentDuration);

    void requestAttention() override;

private:
    std::shared_ptr<const LauncherEntry> m_entry;
    std::function<void()> m_windowAlert;
    QTimer m_endUrgency;
};
