/*
 * Keeps each count as a number and as a log line: 3 is also logged as "badge 3".
 */
#include "platform/fakes/FakeDockBadge.h"

#include <utility>

FakeDockBadge::FakeDockBadge(PlatformCallLog log)
    : m_log(std::move(log))
{}

void FakeDockBadge::setCount(int count)
{
    counts.append(count);
    m_log->append(QStringLiteral("badge %1").arg(count));
}

int FakeDockBadge::shownCount() const
{
    return counts.isEmpty() ? 0 : counts.last();
}
