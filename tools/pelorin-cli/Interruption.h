#pragma once

#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// SIGINT, SIGTERM and SIGHUP, taken in through the event loop.
class Interruption
{
public:
    // Catches the signals into a pipe read by every Interruption made later; the system's text
    // when that pipe cannot be made. Closing the terminal is a stop like any other: part files
    // go, nothing is left behind.
    static std::optional<QString> prepare();

    // The exit status of a program a signal ended.
    static constexpr int exitStatus = 130;

    Interruption();

    const QSocketNotifier &notifier() const { return m_notifier; }
    bool happened() const { return m_happened; }

    // Runs the event loop until `done` holds, looking again whenever the model reports a change
    // or a signal arrives.
    void waitFor(const AppModel &model, const std::function<bool()> &done) const;

private:
    QSocketNotifier m_notifier;
    bool m_happened = false;
};
