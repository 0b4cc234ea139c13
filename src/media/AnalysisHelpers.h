#pragma once

#include "media/ProbeCache.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

class QProcess;

// Long-lived pelorin-analyse processes that describe files as ffprobe would, read with the same
// libraries, without a process start per file: on short files that start is most of the cost of
// an analysis. Each process answers one request at a time; requests running at once get a
// process each, and a process is kept for the next request when it answers.
//
// The helper stands in only for an ffprobe built on the very library versions it runs with (the
// version lines of `ffprobe -version`); for another ffprobe (the user's own build) every request
// is declined. With a cache, the answer is kept for this helper and ffprobe, both unchanged, and
// the versions the helper gave, so later runs ask ffprobe nothing. A file the helper cannot read, and one that crashes
// it, is declined as well: the caller then asks ffprobe, whose verdict and message stand.
//
// Lives on the GUI thread; hold it by shared pointer across requests.
class AnalysisHelpers
{
public:
    enum class Declined {
        cannotAnswer, // ask ffprobe instead
        stalled, // silent for the idle limit: the file would stall ffprobe as well
    };

    // A report as the helper gave it.
    struct Report
    {
        QByteArray json;
    };

    explicit AnalysisHelpers(QString program, std::optional<ProbeCache> cache = std::nullopt);
    ~AnalysisHelpers();
    AnalysisHelpers(const AnalysisHelpers &) = delete;
    AnalysisHelpers &operator=(const AnalysisHelpers &) = delete;

    // The program beside the running one (an app folder, a build tree) or installed in
    // ../libexec/pelorin; absent when neither exists.
    static std::optional<QString> locate();

    // The JSON report `ffprobe -print_format json -show_format -show_streams` would give for the
    // file at the absolute `path`, reduced to the keys Pelorin reads. A helper silent for
    // `idleLimit` (when above zero) is stopped.
    QCoro::Task<std::expected<Report, Declined>> report(QString path, QUrl ffprobe,
                                                        std::chrono::milliseconds idleLimit);

    // The limit of open files is short for the conversions: idle helpers end now and give their
    // descriptors back (a busy one once it is idle and this is asked again), and from now on
    // one helper at most runs.
    void yieldDescriptors();

private:
    struct Helper;
    enum class Agreement { unknown, checking, agrees, differs };

    QCoro::Task<std::unique_ptr<Helper>> start();
    QCoro::Task<Agreement> agreementWith(QUrl ffprobe);
    void wakeOneWaitingForHelper();

    QString m_program;
    std::optional<ProbeCache> m_cache;
    bool m_unusable = false;
    // Each helper's library versions, in `ffprobe -version`'s own lines.
    QByteArray m_versions;
    QHash<QString, Agreement> m_agreement;
    // Requests waiting for the first one to learn whether the helper agrees with their ffprobe.
    std::vector<std::coroutine_handle<>> m_waitingForAgreement;
    std::vector<std::unique_ptr<Helper>> m_idle;
    // Helpers running or starting, idle or busy.
    int m_live = 0;
    // One helper at most: descriptors are short.
    bool m_lean = false;
    std::vector<std::coroutine_handle<>> m_waitingForHelper;
    // Waiting requests resumed for a freed helper that have not yet taken it.
    int m_wakesUnderway = 0;
};
