/*
 * Arms a single-shot timer on the first request and leaves it running, so later requests cannot
 * postpone `due()`.
 */
#include "FrameCoalescer.h"

FrameCoalescer::FrameCoalescer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(frameMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &FrameCoalescer::due);
}

void FrameCoalescer::request()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void FrameCoalescer::flush()
{
    if (!m_timer.isActive())
        return;
    // Stopped before emitting, so one request cannot give two signals.
    m_timer.stop();
    Q_EMIT due();
}
