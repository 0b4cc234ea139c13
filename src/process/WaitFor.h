#pragma once

#include <QEventLoop>
#include <QObject>

// Runs an event loop until `done()` holds, testing it each time one of the signals fires that
// `watch(loop, check)` connects to `check`: for programs without a window that must wait for
// the model before they go on.
template<typename Predicate, typename Watch>
void waitFor(Predicate done, Watch watch)
{
    if (done())
        return;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    watch(loop, check);
    loop.exec();
}

// The same, watching one signal.
template<typename Sender, typename Signal, typename Predicate>
void waitFor(const Sender *sender, Signal signal, Predicate done)
{
    waitFor(done, [&](QEventLoop &loop, const auto &check) { QObject::connect(sender, signal, &loop, check); });
}
