#include "media/AnalysisHelpers.h"

#include "process/ChildLaunch.h"
#include "process/ChildProcess.h"
#include "process/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <coroutine>
#include <utility>

namespace {

const QString programName = QStringLiteral("pelorin-analyse");
// Starting a helper and reading its versions takes milliseconds; a helper that says nothing for
// this long is not going to.
constexpr std::chrono::seconds startLimit{10};
// A helper is replaced after this many files, so whatever the libraries keep from damaged files
// never adds up.
constexpr int requestsPerHelper = 500;
// Helpers running at once. An analysis takes milliseconds of processor time, so more helpers than
// this only compete with the encoders for the cores; two keep one stalled file (a network mount
// that does not answer) from holding all the others. Further requests wait for a free helper.
constexpr int helpersAtOnce = 2;
// With fewer free descriptors than this, one helper at a time.
constexpr int leanBelow = 2 * ChildLaunch::descriptorsAStartTakes;

// Resumes once: when the process has more output, has ended, failed to start or is gone, or
// when `limit` (if above zero) has passed. Reports whether the limit ran out. QCoro 0.8's
// qCoro(process).waitForReadyRead(timeout) hears only readyRead and its own timeout: a helper that
// dies while it owes an answer would be noticed only once the limit ran out, or never without one.
class MoreOutput
{
public:
    MoreOutput(QProcess &process, std::chrono::milliseconds limit)
        : m_process(&process)
        , m_limit(limit)
    {}

    bool await_ready() const
    {
        return !m_process || m_process->bytesAvailable() > 0 || m_process->state() == QProcess::NotRunning;
    }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Whichever comes first resumes; the flag keeps the others from resuming again, and the
        // guard (the receiver of every connection, the timer's parent) takes them all with it.
        auto *guard = new QObject;
        auto once = std::make_shared<bool>(false);
        auto timedOut = m_timedOut;
        auto resumeOnce = [guard, once, awaiting](bool expired, std::shared_ptr<bool> flag) {
            if (*once)
                return;
            *once = true;
            *flag = expired;
            guard->deleteLater();
            awaiting.resume();
        };
        const auto resume = [resumeOnce, timedOut] { resumeOnce(false, timedOut); };
        QProcess *process = m_process.data();
        QObject::connect(process, &QProcess::readyReadStandardOutput, guard, resume);
        QObject::connect(process, &QProcess::finished, guard, resume);
        QObject::connect(process, &QProcess::errorOccurred, guard, [resume](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                resume();
        });
        QObject::connect(process, &QObject::destroyed, guard, resume);
        if (m_limit.count() > 0) {
            auto *timer = new QTimer(guard);
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, guard, [resumeOnce, timedOut] { resumeOnce(true, timedOut); });
            timer->start(m_limit);
        }
    }

    bool await_resume() const { return *m_timedOut; }

private:
    QPointer<QProcess> m_process;
    std::chrono::milliseconds m_limit;
    std::shared_ptr<bool> m_timedOut = std::make_shared<bool>(false);
};

// Suspends until resumed from the list it joins: the end of the check of the helper against an
// ffprobe, or a helper coming free. One that lost its turn goes back to the front of the line.
struct WaitInLine
{
    std::vector<std::coroutine_handle<>> &waiting;
    bool atFront = false;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        waiting.insert(atFront ? waiting.begin() : waiting.end(), awaiting);
    }
    void await_resume() const noexcept {}
};

// The length announced by an answer's first line ("report 123"), once the line is complete.
struct Answer
{
    bool isReport = false;
    QByteArray body;
};

enum class Reading { incomplete, complete, garbled };

Reading takeAnswer(QByteArray &pending, Answer &answer)
{
    const qsizetype lineEnd = pending.indexOf('\n');
    if (lineEnd < 0)
        return pending.size() > 64 ? Reading::garbled : Reading::incomplete;
    const QList<QByteArray> words = pending.first(lineEnd).split(' ');
    if (words.size() != 2 || (words[0] != "report" && words[0] != "error"))
        return Reading::garbled;
    bool ok = false;
    const qsizetype length = words[1].toLongLong(&ok);
    if (!ok || length < 0)
        return Reading::garbled;
    if (pending.size() - lineEnd - 1 < length)
        return Reading::incomplete;
    answer.isReport = words[0] == "report";
    answer.body = pending.mid(lineEnd + 1, length);
    pending.remove(0, lineEnd + 1 + length);
    return Reading::complete;
}

} // namespace

struct AnalysisHelpers::Helper
{
    ChildProcess::Owned process;
    QByteArray pending;
    int served = 0;

    // Reads until `done(pending)` holds; false when the helper ended or fell silent for `limit`
    // first (`stalled` then says whether it fell silent).
    template<typename Done>
    QCoro::Task<bool> readUntil(Done done, std::chrono::milliseconds limit, bool &stalled)
    {
        stalled = false;
        while (!done(pending)) {
            if (process->state() == QProcess::NotRunning && process->bytesAvailable() == 0)
                co_return false;
            MoreOutput more(*process, limit);
            if (co_await more) {
                stalled = true;
                co_return false;
            }
            pending += process->readAllStandardOutput();
        }
        co_return true;
    }
};

AnalysisHelpers::AnalysisHelpers(QString program, std::optional<ProbeCache> cache)
    : m_program(std::move(program))
    , m_cache(std::move(cache))
{}

void AnalysisHelpers::wakeOneWaitingForHelper()
{
    if (m_waitingForHelper.empty())
        return;
    const std::coroutine_handle<> waiting = m_waitingForHelper.front();
    m_waitingForHelper.erase(m_waitingForHelper.begin());
    ++m_wakesUnderway;
    // Resumed from the event loop, not from inside the frame that let the helper go.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
}

AnalysisHelpers::~AnalysisHelpers()
{
    // An idle helper ends at the end of its input; the owner's deleter kills one that does not.
    for (const auto &helper : m_idle)
        helper->process->closeWriteChannel();
}

void AnalysisHelpers::yieldDescriptors()
{
    m_lean = true;
    for (const auto &helper : m_idle) {
        helper->process->closeWriteChannel();
        // Its pipes and process descriptor are given back now, not at the next pass.
        helper->process->close();
    }
    m_live -= int(m_idle.size());
    m_idle.clear();
}

std::optional<QString> AnalysisHelpers::locate()
{
    if (!QCoreApplication::instance())
        return std::nullopt;
    const QDir folder(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
         {folder.filePath(programName), folder.filePath(QStringLiteral("../libexec/pelorin/") + programName)}) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable())
            return file.canonicalFilePath();
    }
    return std::nullopt;
}

QCoro::Task<std::unique_ptr<AnalysisHelpers::Helper>> AnalysisHelpers::start()
{
    // Counted from now, so requests meanwhile wait rather than start more; uncounted again
    // unless the helper comes out of here.
    ++m_live;
    auto uncount = qScopeGuard([this] { --m_live; });
    auto helper = std::make_unique<Helper>();
    helper->process.reset(new QProcess);
    QProcess &process = *helper->process;
    ChildProcess::configure(process);
    // Requests arrive on standard input; what the libraries might print is of no use.
    process.setStandardInputFile(QString());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProgram(m_program);

    {
        ChildLaunch launch(process, ChildProcess::Priority::helper);
        co_await launch;
    }
    // Only a program that cannot be started makes the helpers unusable. One that started and has
    // already ended (crashed, say) still left its introduction to read, and is replaced when a
    // request finds it gone.
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        m_unusable = true;
        co_return std::unique_ptr<Helper>{};
    }

    const ProcessRunner::Awaited awaited(process);
    bool stalled = false;
    // g++ 12 destroys temporaries of a co_await expression twice: every task is started first.
    QCoro::Task<bool> introduction =
        helper->readUntil([](const QByteArray &pending) { return pending.contains("\n\n"); }, startLimit, stalled);
    if (!co_await introduction) {
        m_unusable = true;
        co_return std::unique_ptr<Helper>{};
    }
    const qsizetype end = helper->pending.indexOf("\n\n") + 1;
    const QByteArray versions = helper->pending.first(end);
    helper->pending.remove(0, end + 1);
    if (!m_versions.isEmpty() && versions != m_versions) {
        // The libraries changed under us (an upgrade): what was agreed no longer holds.
        m_agreement.clear();
    }
    m_versions = versions;
    uncount.dismiss();
    co_return helper;
}

QCoro::Task<AnalysisHelpers::Agreement> AnalysisHelpers::agreementWith(QUrl ffprobe)
{
    const QString key = ffprobe.toLocalFile();
    // Until the first request has the answer, the others wait for it rather than each start an
    // ffprobe of their own.
    while (m_agreement.value(key) == Agreement::checking) {
        WaitInLine wait{m_waitingForAgreement};
        co_await wait;
    }
    const Agreement known = m_agreement.value(key, Agreement::unknown);
    if (known != Agreement::unknown)
        co_return known;
    m_agreement.insert(key, Agreement::checking);
    const auto answered = qScopeGuard([this] {
        // Resumed from the event loop, not from inside this frame.
        for (const std::coroutine_handle<> waiting : std::exchange(m_waitingForAgreement, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    });

    // An agreement kept from an earlier run holds for the same helper, ffprobe and versions.
    // Otherwise ffprobe is asked while the first helper starts: both are process starts, and
    // every analysis waits for the answer.
    const std::optional<QByteArray> keptUnder = m_cache ? m_cache->key(m_program, key) : std::nullopt;
    const std::optional<QByteArray> kept = keptUnder ? m_cache->find(*keptUnder) : std::nullopt;
    std::optional<QCoro::Task<std::expected<ProcessResult, ProcessError>>> asking;
    const auto ask = [&asking, &ffprobe] {
        asking.emplace(ProcessRunner::run(ffprobe, {QStringLiteral("-version")}, startLimit));
    };
    if (!kept)
        ask();
    bool started = true;
    if (m_versions.isEmpty()) {
        QCoro::Task<std::unique_ptr<Helper>> starting = start();
        auto helper = co_await starting;
        started = bool(helper);
        if (helper)
            m_idle.push_back(std::move(helper));
    }
    if (!started || (kept && *kept == m_versions)) {
        // ffprobe's answer, if asked for, is no longer needed; its run still ends here.
        if (asking)
            co_await *asking;
        const Agreement agreement = started ? Agreement::agrees : Agreement::differs;
        m_agreement.insert(key, agreement);
        co_return agreement;
    }
    if (!asking)
        ask(); // the kept agreement named other versions
    const auto run = co_await *asking;
    bool agrees = run && run->status == 0;
    if (agrees) {
        const QList<QByteArray> lines = run->standardOutput.split('\n');
        for (const QByteArray &line : m_versions.split('\n')) {
            if (!line.isEmpty() && !lines.contains(line))
                agrees = false;
        }
    }
    if (agrees && keptUnder)
        m_cache->keep(*keptUnder, m_versions);
    const Agreement agreement = agrees ? Agreement::agrees : Agreement::differs;
    m_agreement.insert(key, agreement);
    co_return agreement;
}

QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>> AnalysisHelpers::report(
    QString path, QUrl ffprobe, std::chrono::milliseconds idleLimit)
{
    // A path with a NUL cannot be sent, and no file has one.
    if (m_unusable || !QFileInfo(path).isAbsolute() || path.contains(QChar(0)))
        co_return std::unexpected(Declined::cannotAnswer);
    QCoro::Task<Agreement> agreement = agreementWith(ffprobe);
    if (co_await agreement != Agreement::agrees)
        co_return std::unexpected(Declined::cannotAnswer);

    // Requests take helpers in the order they came: one arriving while others wait, or while one
    // is being woken for a helper just freed, goes behind them rather than take that helper.
    // A second helper is started only while descriptors are plentiful: under a low limit of
    // open files the conversions need them more than the analyses need speed.
    if (!m_lean && m_idle.empty() && m_live > 0 && !ChildLaunch::descriptorsFree(leanBelow))
        m_lean = true;
    const auto noneFree = [this] { return m_idle.empty() && m_live >= (m_lean ? 1 : helpersAtOnce); };
    if (noneFree() || !m_waitingForHelper.empty() || m_wakesUnderway > 0) {
        bool atFront = false;
        do {
            WaitInLine wait{m_waitingForHelper, atFront};
            co_await wait;
            --m_wakesUnderway;
            atFront = true;
        } while (noneFree());
    }
    // Whatever becomes of the helper below, the next waiting request may go on.
    const auto done = qScopeGuard([this] { wakeOneWaitingForHelper(); });
    std::unique_ptr<Helper> helper;
    if (!m_idle.empty()) {
        helper = std::move(m_idle.back());
        m_idle.pop_back();
    } else {
        QCoro::Task<std::unique_ptr<Helper>> starting = start();
        helper = co_await starting;
        if (!helper)
            co_return std::unexpected(Declined::cannotAnswer);
    }
    // A helper that leaves this frame other than back to the pool no longer counts.
    auto leaves = qScopeGuard([this] { --m_live; });

    const ProcessRunner::Awaited awaited(*helper->process);
    helper->process->write(QFile::encodeName(path) + '\0');
    Answer answer;
    Reading reading = Reading::incomplete;
    bool stalled = false;
    QCoro::Task<bool> reply = helper->readUntil(
        [&](QByteArray &pending) {
            reading = takeAnswer(pending, answer);
            return reading != Reading::incomplete;
        },
        idleLimit, stalled);
    const bool answered = co_await reply;
    // A helper that crashed, stalled or spoke out of turn goes; the next request starts another.
    if (!answered || reading != Reading::complete)
        co_return std::unexpected(stalled ? Declined::stalled : Declined::cannotAnswer);

    if (++helper->served < requestsPerHelper) {
        m_idle.push_back(std::move(helper));
        leaves.dismiss();
    } else {
        helper->process->closeWriteChannel();
    }
    if (!answer.isReport)
        co_return std::unexpected(Declined::cannotAnswer);
    co_return Report{answer.body};
}
