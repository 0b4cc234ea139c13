/*
 * Turns a count into launcher entry properties, sending them only when the count differs from the
 * last one sent.
 */
#include "platform/LauncherDockBadge.h"

#include "platform/LauncherEntry.h"

#include <algorithm>
#include <utility>

LauncherDockBadge::LauncherDockBadge(std::shared_ptr<const LauncherEntry> entry)
    : m_entry(std::move(entry))
{}

void LauncherDockBadge::setCount(int count)
{
    // Negative counts become 0 before the comparison, so -1 after 0 sends nothing.
    count = std::max(count, 0);
    if (m_shownCount == count)
        return;
    // Empty until the first call, so even a first count of 0 is sent.
    m_shownCount = count;
    m_entry->update({
        {QStringLiteral("count"), QVariant::fromValue<qint64>(count)},
        {QStringLiteral("count-visible"), count > 0},
    });
}
