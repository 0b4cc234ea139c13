#pragma once

#include <qcoro/qcorotask.h>

// The one way to start a coroutine nobody awaits: the task runs on the calling thread's
// event loop until it returns, and frees itself then.
inline void startDetached(QCoro::Task<> task)
{
    [[maybe_unused]] QCoro::Task<> running = std::move(task);
}
