#pragma once

#include <functional>

// Proof that a long-running piece of work is under way and the system should not idle-sleep.
// Destroying (or releasing) the token lets the system sleep again. Move-only.
class ActivityToken
{
public:
    ActivityToken() = default;
    explicit ActivityToken(std::function<void()> release);
    ~ActivityToken();

    ActivityToken(ActivityToken &&other) noexcept;
    ActivityToken &operator=(ActivityToken &&other) noexcept;
    ActivityToken(const ActivityToken &) = delete;
    ActivityToken &operator=(const ActivityToken &) = delete;

    // Ends the activity now; later calls and the destructor do nothing more.
    void release();

private:
    std::function<void()> m_release;
};
