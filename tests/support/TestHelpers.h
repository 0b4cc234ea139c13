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

#include <QStringList>

#include <initializer_list>

// Test tables stay readable with ASCII literals while the code base forbids implicit casts.
inline QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

inline QString str(const char *text)
{
    return QString::fromUtf8(text);
}
