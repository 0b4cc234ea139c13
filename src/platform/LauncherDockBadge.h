#pragma once

#include "platform/DockBadge.h"

#include <memory>
#include <optional>

class LauncherEntry;

// The badge as the launcher entry's `count` and `count-visible` properties.
class LauncherDockBadge final : public DockBadge
{
public:
    explicit LauncherDockBadge(std::shared_ptr<const LauncherEntry> entry);

    // Repeats of the shown count are not sent again: the count is refreshed after every change
    // in a batch, most of which leave it as it was.
    void setCount(int count) override;

private:
    std::shared_ptr<const LauncherEntry> m_entry;
    std::optional<int> m_shownCount;
};
