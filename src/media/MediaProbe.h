#pragma once

#include "media/AnalysisHelpers.h"
#include "media/MediaInfo.h"
#include "media/ProbeCache.h"
#include "media/ProbeError.h"
#include "media/ProbeOutput.h"
#include "process/ProcessRunner.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <variant>

// Any failure of one analysis: ffprobe could not be started, its report could not be
// decoded, or the probe's own verdict. Each keeps its own description.
struct ProbeFailure
{
    std::variant<ProcessError, ProbeOutputError, ProbeError> reason;

    QString errorDescription() const;
    friend bool operator==(const ProbeFailure &, const ProbeFailure &) = default;
};

// Analyses one file with ffprobe and reduces the report to a MediaInfo.
namespace MediaProbe {

// Runs ffprobe on `file`; suspends while it runs. Several calls may run at once. With an
// `idleLimit`, an ffprobe silent for that long is stopped and the analysis fails. With a
// `cache`, an unchanged file analysed before by the same ffprobe is described from
// its kept report without a run, and a new report is kept there. With `helpers`, they
// describe the file in ffprobe's place when they can, and ffprobe runs when they cannot.
QCoro::Task<std::expected<MediaInfo, ProbeFailure>> probe(QUrl file, QUrl ffprobe,
                                                          std::chrono::milliseconds idleLimit = {},
                                                          std::optional<ProbeCache> cache = std::nullopt,
                                                          std::shared_ptr<AnalysisHelpers> helpers = nullptr);

// The same run, with the decoded report itself for callers that look at every stream.
QCoro::Task<std::expected<ProbeOutput, ProbeFailure>> report(QUrl file, QUrl ffprobe,
                                                             std::chrono::milliseconds idleLimit = {},
                                                             std::optional<ProbeCache> cache = std::nullopt,
                                                             std::shared_ptr<AnalysisHelpers> helpers = nullptr);

// The exact ffprobe argument list for `path`; the path is the last argument, unquoted.
QStringList arguments(const QString &path);

// The failure message of a non-zero ffprobe exit: the last line of its error output,
// with every "<path>: " prefix removed. Empty when there is nothing to say.
QString failureMessage(const QByteArray &standardError, const QString &path);

// The media description of a decoded report; fails when there is neither audio nor video.
std::expected<MediaInfo, ProbeError> mediaInfo(const ProbeOutput &output);

// "30000/1001" and the like: a positive rate under 1000, or absent.
std::optional<double> parseRate(const QString &text);

// A decimal integer: optional sign, then digits only, within 64 bits.
std::optional<qint64> parseInteger(const QString &text);

// A decimal number without surrounding spaces, in the C locale.
std::optional<double> parseDouble(const QString &text);

} // namespace MediaProbe
