/*
 * Gives tests a public counter and a call log that grow together.
 */
#pragma once

#include "platform/AttentionRequester.h"
#include "platform/fakes/PlatformCallLog.h"

// Counts attention requests, for tests.
class FakeAttentionRequester final : public AttentionRequester
{
public:
    // Pass a shared log to see the order across several fakes.
    explicit FakeAttentionRequester(PlatformCallLog log = std::make_shared<QStringList>());

    void requestAttention() override;

    int requestCount = 0;

private:
    PlatformCallLog m_log;
};
