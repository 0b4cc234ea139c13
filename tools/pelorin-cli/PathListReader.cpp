#include "PathListReader.h"

#include "base/SystemError.h"

#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

PathListReader::PathListReader(QString source, bool nulSeparated, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_separator(nulSeparated ? '\0' : '\n')
{}

PathListReader::~PathListReader()
{
    m_notifier.reset();
    if (m_ownsDescriptor && m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<QString> PathListReader::open()
{
    if (m_source == QLatin1String("-")) {
        // Standard input keeps its flags: a terminal shared with the shell must stay blocking.
        // The notifier says when a read returns at once.
        m_descriptor = STDIN_FILENO;
    } else {
        // Without O_NONBLOCK, opening a named pipe waits for a writer, out of reach of signals.
        // Our own descriptor may stay non-blocking: reads happen only when something is there.
        m_descriptor = ::open(QFile::encodeName(m_source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_descriptor < 0)
            return Posix::systemError(errno);
        m_ownsDescriptor = true;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PathListReader::readAvailable);
    return std::nullopt;
}

void PathListReader::readAvailable()
{
    char buffer[65536];
    const ssize_t count = Posix::retryOnInterrupt([&] { return ::read(m_descriptor, buffer, sizeof buffer); });
    if (count < 0) {
        // Nothing there after all: the notifier calls again.
        if (errno == EAGAIN)
            return;
        finish(Posix::systemError(errno));
        return;
    }
    if (count == 0) {
        if (!m_pending.isEmpty())
            take(std::exchange(m_pending, {}));
        finish();
        return;
    }
    m_pending.append(buffer, count);
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf(m_separator); end >= 0; end = m_pending.indexOf(m_separator, start)) {
        take(m_pending.sliced(start, end - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
}

void PathListReader::take(QByteArray entry)
{
    // A list written on Windows ends its lines with CR LF; no path the user meant ends in CR.
    if (m_separator == '\n' && entry.endsWith('\r'))
        entry.chop(1);
    if (!entry.isEmpty())
        m_entries.append(std::move(entry));
}

void PathListReader::finish(std::optional<QString> error)
{
    m_notifier->setEnabled(false);
    m_finished = true;
    m_error = std::move(error);
    Q_EMIT finished();
}
