#include "model/CompanionCopy.h"

#include "base/FileDescriptor.h"
#include "base/FileIo.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"
#include "process/ThreadHandOver.h"

#include <QFile>
#include <QSemaphore>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Small enough that a stop is felt at once, large enough that the checks cost nothing.
constexpr qsizetype chunkSize = qsizetype(1) << 20;

} // namespace

struct CompanionCopy::Shared
{
    QByteArray source;
    QByteArray partPath;
    std::optional<QByteArray> contents;
    std::atomic<bool> cancelled{false};
    // Released once by the pool thread when the copy has ended, after it wrote the outcome.
    QSemaphore ended;
    std::optional<int> failure; // errno
    bool stopped = false;
};

CompanionCopy::CompanionCopy(QString source, QString partPath, std::optional<QByteArray> contents)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->source = QFile::encodeName(source);
    m_shared->partPath = QFile::encodeName(partPath);
    m_shared->contents = std::move(contents);
}

QCoro::Task<std::expected<CompanionCopy::Ended, QString>> CompanionCopy::run()
{
    // Only the shared state is used after the wait: this object may be gone by then.
    const std::shared_ptr<Shared> shared = m_shared;
    // g++ 12 destroys temporaries of a co_await expression twice: build the future first.
    QFuture<void> copying = ThreadHandOver::run([shared] {
        copyOnPool(*shared);
        ThreadHandOver::release(shared.get());
        shared->ended.release();
    });
    co_await copying;
    ThreadHandOver::acquire(shared.get());
    if (shared->failure)
        co_return std::unexpected(Posix::systemError(*shared->failure));
    co_return shared->stopped ? Ended::cancelled : Ended::copied;
}

void CompanionCopy::cancel()
{
    m_shared->cancelled.store(true);
}

bool CompanionCopy::waitForEnd(QDeadlineTimer deadline) const
{
    const qint64 left = deadline.remainingTime();
    if (!m_shared->ended.tryAcquire(1, left < 0 ? -1 : int(std::min<qint64>(left, std::numeric_limits<int>::max()))))
        return false;
    m_shared->ended.release();
    ThreadHandOver::acquire(m_shared.get());
    return true;
}

namespace {

std::optional<int> copyBytes(int from, int to, const std::atomic<bool> &cancelled)
{
    std::vector<char> chunk(static_cast<size_t>(chunkSize));
    while (!cancelled.load()) {
        const ssize_t got = Posix::retryOnInterrupt([&] { return ::read(from, chunk.data(), chunk.size()); });
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        if (const auto written = Posix::writeAll(to, QByteArrayView(chunk.data(), got)); !written)
            return written.error();
    }
    return std::nullopt;
}

} // namespace

void CompanionCopy::copyOnPool(Shared &shared)
{
    FileDescriptor source;
    if (!shared.contents) {
        source = FileDescriptor(
            Posix::retryOnInterrupt([&] { return ::open(shared.source.constData(), O_RDONLY | O_CLOEXEC); }));
        if (!source.isValid()) {
            shared.failure = errno;
            return;
        }
    }
    FileDescriptor part(Posix::retryOnInterrupt(
        [&] { return ::open(shared.partPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }));
    if (!part.isValid()) {
        shared.failure = errno;
        return;
    }
    if (shared.contents) {
        if (const auto written = Posix::writeAll(part.get(), *shared.contents); !written)
            shared.failure = written.error();
    } else {
        shared.failure = copyBytes(source.get(), part.get(), shared.cancelled);
    }
    // A full disk on a network share may be told only now.
    if (::close(part.release()) != 0 && !shared.failure && errno != EINTR)
        shared.failure = errno;
    if (!shared.failure && shared.cancelled.load()) {
        shared.stopped = true;
        // The name was made here, exclusively: it is this copy's.
        ::unlink(shared.partPath.constData());
    }
}
