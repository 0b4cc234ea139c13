/*
 * Brings signals into the event loop through a socket pair: the handler writes a byte to one end,
 * and a notifier on the other end records the interruption. Call prepare() before constructing an
 * Interruption, because the notifier takes its descriptor from signalPipe, which holds -1 until
 * then.
 */
#include "Interruption.h"

#include "base/SystemError.h"

#include "model/AppModel.h"
#include "process/WaitFor.h"

#include <QEventLoop>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Does nothing but write(), which is allowed inside a signal handler; allocating or calling Qt
// here could deadlock.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

std::optional<QString> Interruption::prepare()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return Posix::systemError(errno);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
    return std::nullopt;
}

Interruption::Interruption()
    : m_notifier(signalPipe[0], QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] {
        char byte;
        // Takes the byte out, or the notifier would fire again and again for the same signal.
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        m_happened = true;
    });
}

void Interruption::waitFor(const AppModel &model, const std::function<bool()> &done) const
{
    ::waitFor(done, [&](QEventLoop &loop, const auto &check) {
        QObject::connect(&model, &AppModel::analysisIdleChanged, &loop, check);
        QObject::connect(&model, &AppModel::activityChanged, &loop, check);
        QObject::connect(&model, &AppModel::isConvertingChanged, &loop, check);
        QObject::connect(&model, &AppModel::isStoppingChanged, &loop, check);
        QObject::connect(&model, &AppModel::batchEnded, &loop, check);
        // Qt calls slots in connection order, so the constructor's slot has set m_happened before
        // this check runs.
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &loop, check);
    });
}
