#pragma once

#include "platform/ProcessActivity.h"
#include "platform/fakes/PlatformCallLog.h"

#include <QStringList>

#include <memory>

// Records activities begun and ended, for tests. Tokens may outlive the fake.
class FakeProcessActivity final : public ProcessActivity
{
public:
    explicit FakeProcessActivity(PlatformCallLog log = std::make_shared<QStringList>());

    ActivityToken begin(const QString &reason) override;

    // The reason of every activity begun, in order.
    QStringList begunReasons() const;
    int endedCount() const;
    // Activities begun and not yet ended.
    int activeCount() const;

private:
    struct Record
    {
        PlatformCallLog log;
        QStringList begunReasons;
        int endedCount = 0;
    };
    std::shared_ptr<Record> m_record;
};
