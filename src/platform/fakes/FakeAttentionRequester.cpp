/*
 * Records each request both in a counter and in the call log.
 */
#include "platform/fakes/FakeAttentionRequester.h"

#include <utility>

FakeAttentionRequester::FakeAttentionRequester(PlatformCallLog log)
    : m_log(std::move(log))
{}

void FakeAttentionRequester::requestAttention()
{
    ++requestCount;
    m_log->append(QStringLiteral("attention"));
}
