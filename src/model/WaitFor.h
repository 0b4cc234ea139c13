#pragma once

#include <QEventLoop>
#include <QObject>

// Runs an event loop until `done()` holds, testing it each time `sender` emits `signal`: for
// programs without a window that must wait for the model before they go on.
template<typename Sender, typename Signal, typename Predicate>
void waitFor(const Sender *sender, Signal signal, Predicate done)
{
    if (done())
        return;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}
