/*
 * Checks Posix::writeAll and Posix::readAll over real pipes: large transfers under a stream of
 * signals, a full pipe, a size limit and a failing read. The threaded tests run the call under
 * test on its own thread while a second thread keeps signalling it and the main thread works the
 * other end. Closing the write end is what tells a reader that the data is over, so each test that
 * reads to the end resets pipe.out first.
 */
#include "base/FileDescriptor.h"
#include "base/FileIo.h"
#include "base/RetryOnInterrupt.h"

#include <QTest>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// An empty handler is still needed: ignoring SIGUSR1 would interrupt nothing, and its default
// action would end the process.
void ignoreSignal(int)
{}

// SIGUSR1 interrupts blocking calls in this process: no SA_RESTART, so a pipe write cut off
// after some bytes returns short and one cut off before any returns EINTR.
void interruptCallsOnSignal()
{
    struct sigaction action = {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, nullptr);
}

// The second term shifts the sequence every 4099 bytes, so it does not simply repeat every 256 and
// a lost or doubled block shows. Byte 4099 is (28693 + 1) & 0xff = 22, where 7 * i alone would
// give 21.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4099) & 0xff);
    return bytes;
}

struct Pipe
{
    Pipe()
    {
        int fds[2];
        QVERIFY(::pipe2(fds, O_CLOEXEC) == 0);
        in = FileDescriptor(fds[0]);
        out = FileDescriptor(fds[1]);
    }
    FileDescriptor in;
    FileDescriptor out;
};

// Sends SIGUSR1 to `thread` until `done`, so that its reads or writes keep being interrupted.
void interruptUntil(pthread_t thread, const std::atomic<bool> &done)
{
    while (!done) {
        ::pthread_kill(thread, SIGUSR1);
        std::this_thread::yield();
    }
}

} // namespace

class tst_FileIo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { interruptCallsOnSignal(); }

    // The reader takes small pieces while signals cut the writer's calls short: every byte
    // arrives, in order, once.
    void writeAllCarriesOnAfterShortWritesAndInterruptions()
    {
        Pipe pipe;
        // Far more than a pipe holds by default, so the writer has to block and can be interrupted
        // there.
        const QByteArray sent = pattern(4 * 1024 * 1024);
        std::atomic<bool> done = false;
        std::expected<void, int> written;
        std::thread writer([&] {
            written = Posix::writeAll(pipe.out.get(), sent);
            done = true;
            // Without this the read loop below would never see the end of the data and would wait
            // forever.
            pipe.out = FileDescriptor();
        });
        std::thread interrupter([&] { interruptUntil(writer.native_handle(), done); });
        QByteArray received;
        char piece[1000];
        for (;;) {
            const ssize_t count = Posix::retryOnInterrupt([&] { return ::read(pipe.in.get(), piece, sizeof piece); });
            if (count <= 0)
                break;
            received.append(piece, count);
        }
        // Joining comes before the result is read, as the writer thread is what sets it.
        writer.join();
        interrupter.join();
        QVERIFY2(written.has_value(), written ? "" : std::strerror(written.error()));
        QCOMPARE(received.size(), sent.size());
        QVERIFY(received == sent);
    }

    // A write that cannot go on ends the call with its errno, after the part that fitted.
    void writeAllKeepsTheErrnoOfTheWriteThatFailed()
    {
        Pipe pipe;
        // Nobody reads during the write, so a blocking pipe would hang once full; this one reports
        // EAGAIN.
        QVERIFY(::fcntl(pipe.out.get(), F_SETFL, O_NONBLOCK) == 0);
        const int capacity = ::fcntl(pipe.out.get(), F_GETPIPE_SZ);
        QVERIFY(capacity > 0);
        const QByteArray sent = pattern(qsizetype(capacity) * 4);
        // Cleared so that the value checked below can only come from the call.
        errno = 0;
        const auto written = Posix::writeAll(pipe.out.get(), sent);
        QVERIFY(!written);
        QCOMPARE(written.error(), EAGAIN);
        QCOMPARE(errno, EAGAIN);
        pipe.out = FileDescriptor();
        const auto received = Posix::readAll(pipe.in.get(), sent.size());
        QVERIFY(received);
        QCOMPARE(received->size(), qsizetype(capacity));
        QVERIFY(sent.startsWith(*received));
    }

    void readAllCarriesOnAfterInterruptions()
    {
        Pipe pipe;
        const QByteArray sent = pattern(1024 * 1024);
        std::atomic<bool> done = false;
        std::expected<QByteArray, int> received;
        std::thread reader([&] {
            received = Posix::readAll(pipe.in.get(), sent.size());
            done = true;
        });
        std::thread interrupter([&] { interruptUntil(reader.native_handle(), done); });
        // 1 MiB in pieces of 777 makes 1350 writes, the last of 403 bytes, so the reader often
        // finds the pipe empty and waits where a signal can reach it.
        for (qsizetype at = 0; at < sent.size(); at += 777)
            QVERIFY(Posix::writeAll(pipe.out.get(), sent.mid(at, 777)));
        pipe.out = FileDescriptor();
        reader.join();
        interrupter.join();
        QVERIFY2(received.has_value(), received ? "" : std::strerror(received.error()));
        QVERIFY(*received == sent);
    }

    void readAllStopsBeyondItsLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << 0 << 0 << true;
        QTest::newRow("exactly the limit") << 5000 << 5000 << true;
        // The limit itself is allowed; the first byte past it turns the result into an error, not
        // a shortened read.
        QTest::newRow("one byte beyond") << 5001 << 5000 << false;
        QTest::newRow("far beyond") << 60000 << 10 << false;
    }
    void readAllStopsBeyondItsLimit()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        QFETCH(bool, read);
        Pipe pipe;
        const QByteArray sent = pattern(size);
        // All of it is written before anything reads, so the sizes in the table must fit in the
        // pipe's buffer; 60000 stays below Linux's usual 65536.
        QVERIFY(Posix::writeAll(pipe.out.get(), sent));
        pipe.out = FileDescriptor();
        const auto received = Posix::readAll(pipe.in.get(), limit);
        QCOMPARE(received.has_value(), read);
        if (read)
            QVERIFY(*received == sent);
        else
            QCOMPARE(received.error(), EFBIG);
    }

    void readAllReportsTheErrnoOfAFailedRead()
    {
        // A directory can be opened for reading, but read() on it fails with EISDIR, which gives a
        // dependable error without any set-up.
        const FileDescriptor folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        QVERIFY(folder.isValid());
        const auto received = Posix::readAll(folder.get(), 100);
        QVERIFY(!received);
        QCOMPARE(received.error(), EISDIR);
    }
};

QTEST_GUILESS_MAIN(tst_FileIo)
#include "tst_FileIo.moc"
