#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

// Runs a step on a later pass of the event loop, once however often it is asked for before
// then. Starting a process costs milliseconds: the model starts one per pass, so the window
// stays responsive when many slots open at once.
class NextPass
{
public:
    NextPass(QObject *context, std::function<void()> step)
        : m_context(context)
        , m_step(std::move(step))
    {}

    void request()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                m_pending = false;
                m_step();
            },
            Qt::QueuedConnection);
    }

private:
    QObject *m_context;
    std::function<void()> m_step;
    bool m_pending = false;
};
