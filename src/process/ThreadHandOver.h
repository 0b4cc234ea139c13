#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Marks where work passes from one thread to another through Qt, for ThreadSanitizer.
//
// The sanitizer orders two threads only by synchronisation it sees, in code built with it or
// through the C library's locks. Qt comes from the system, unbuilt for it, and its event queue
// and thread pool hand work over under futex-based locks of their own: what one thread wrote
// before a queued call or a pool task looks to the sanitizer like a race with what the other
// thread reads in it. These marks state the ordering Qt guarantees; in other builds they are
// nothing.
#if defined(__SANITIZE_THREAD__)
#define PELORIN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PELORIN_THREAD_SANITIZER 1
#endif
#endif

#ifdef PELORIN_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#endif

namespace ThreadHandOver {

// What this thread wrote so far is seen by a thread that then calls acquire() with the same key.
inline void release([[maybe_unused]] const void *key) noexcept
{
#ifdef PELORIN_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(key));
#endif
}

inline void acquire([[maybe_unused]] const void *key) noexcept
{
#ifdef PELORIN_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(key));
#endif
}

// A function given to another thread (QMetaObject::invokeMethod to an object there, run()
// below). Qt moves it into its own holder before it queues it: each move marks the release, so
// the last one covers the holder's construction, and first the receipt of the copy it moves
// from, for a holder the receiving thread moves once more before the call. The call marks the
// receipt before the function reads anything it carries, and its end is marked in turn: Qt
// counts references to the holder, so the sending thread may be the one that destroys it,
// after the call, and the destruction marks the receipt of that.
template<typename Function>
class Call
{
public:
    explicit Call(Function function)
        : m_function(std::move(function))
    {
        release(this);
    }
    Call(Call &&other) noexcept(std::is_nothrow_move_constructible_v<Function>)
        : m_function((acquire(&other), std::move(other.m_function)))
    {
        release(this);
    }
    Call(const Call &other)
        : m_function((acquire(&other), other.m_function))
    {
        release(this);
    }
    Call &operator=(const Call &) = delete;
    Call &operator=(Call &&) = delete;
    ~Call() { acquire(this); }

    decltype(auto) operator()()
    {
        acquire(this);
        const Done done{this};
        return m_function();
    }

private:
    struct Done
    {
        const Call *call;
        ~Done() { release(call); }
    };

    Function m_function;
};

template<typename Function>
Call<std::decay_t<Function>> call(Function &&function)
{
    return Call<std::decay_t<Function>>(std::forward<Function>(function));
}

// Runs `function` on Qt's global thread pool as a marked call; the future finishes after it.
// QtConcurrent::run would hand over a task object of its own, which its inline code reads on
// the pool thread before any mark in the function can be reached; the pool's plain runnable
// carries nothing but the call.
template<typename Function>
QFuture<void> run(Function function)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(std::function<void()>(call([promise, function = std::move(function)] {
        function();
        promise->finish();
    })));
    return future;
}

} // namespace ThreadHandOver
