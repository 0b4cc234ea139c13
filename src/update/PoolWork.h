#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <coroutine>
#include <functional>
#include <optional>
#include <utility>

// `co_await PoolWork<R>(work)`: runs `work` on the global thread pool and resumes the awaiting
// coroutine exactly once, on its own thread's event loop, with the result.
template<typename Result>
class PoolWork
{
public:
    explicit PoolWork(std::function<Result()> work)
        : m_work(std::move(work))
    {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Lives on the awaiting thread, so the resumption is queued there.
        auto *home = new QObject;
        QThreadPool::globalInstance()->start([this, home, awaiting] {
            m_result.emplace(m_work());
            QMetaObject::invokeMethod(
                home,
                [home, awaiting] {
                    home->deleteLater();
                    awaiting.resume();
                },
                Qt::QueuedConnection);
        });
    }

    Result await_resume() { return std::move(*m_result); }

private:
    std::function<Result()> m_work;
    std::optional<Result> m_result;
};
