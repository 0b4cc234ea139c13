/*
 * Holds a callback and runs it at most once: on release, on destruction or when another token is
 * moved in.
 */
#include "platform/ActivityToken.h"

#include <utility>

ActivityToken::ActivityToken(std::function<void()> release)
    : m_release(std::move(release))
{}

ActivityToken::~ActivityToken()
{
    release();
}

ActivityToken::ActivityToken(ActivityToken &&other) noexcept
    : m_release(std::exchange(other.m_release, {}))
{}

ActivityToken &ActivityToken::operator=(ActivityToken &&other) noexcept
{
    if (this != &other) {
        release();
        m_release = std::exchange(other.m_release, {});
    }
    return *this;
}

void ActivityToken::release()
{
    // Emptying the member before the call means a nested or later release finds nothing to run.
    if (auto releaseNow = std::exchange(m_release, {}))
        releaseNow();
}
