#pragma once

#include "platform/DockBadge.h"
#include "platform/fakes/PlatformCallLog.h"

#include <QList>

// Records every count set, for tests.
class FakeDockBadge final : public DockBadge
{
public:
    explicit FakeDockBadge(PlatformCallLog log = std::make_shared<QStringList>());

    void setCount(int count) override;

    // Every count set, in order, repeats included.
    QList<int> counts;

    // What a dock would show now: the last count set, 0 when none was.
    int shownCount() const;

private:
    PlatformCallLog m_log;
};
