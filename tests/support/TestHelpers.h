#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

// Runs the event loop until `done()` holds or `timeoutMs` passes; returns done().
template<typename Predicate>
bool waitUntil(Predicate done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}
