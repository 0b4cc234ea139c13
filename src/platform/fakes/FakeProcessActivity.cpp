/*
 * Keeps its data in a record that each token shares, so a token ending after the fake is gone
 * still has somewhere to write.
 */
#include "platform/fakes/FakeProcessActivity.h"

#include <utility>

FakeProcessActivity::FakeProcessActivity(PlatformCallLog log)
    : m_record(std::make_shared<Record>(Record{std::move(log), {}, 0}))
{}

ActivityToken FakeProcessActivity::begin(const QString &reason)
{
    m_record->begunReasons.append(reason);
    m_record->log->append(QStringLiteral("activity begin ") + reason);
    // Captures the record rather than `this`, which may be gone by then.
    return ActivityToken([record = m_record] {
        ++record->endedCount;
        record->log->append(QStringLiteral("activity end"));
    });
}

QStringList FakeProcessActivity::begunReasons() const
{
    return m_record->begunReasons;
}

int FakeProcessActivity::endedCount() const
{
    return m_record->endedCount;
}

int FakeProcessActivity::activeCount() const
{
    // Two begun and one ended give 2 - 1 = 1.
    return int(m_record->begunReasons.size()) - m_record->endedCount;
}
