#pragma once

#include "media/MediaInfo.h"
#include "media/ProbeOutput.h"
#include "media/WrittenStream.h"
#include "settings/OutputFormat.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <optional>

// ffmpeg can end with status 0 and still leave a file with nothing in it: a source shorter than
// one encoder frame, a damaged one whose header claims more than it holds, a single picture
// into GIF. A finished output is checked before it is called done.
namespace OutputVerification {

// The streams an output must hold.
struct Needs
{
    bool audio = false;
    bool video = false;

    friend bool operator==(const Needs &, const Needs &) = default;
};

// Audio formats need audio; GIF its video; the other video formats video, and audio when the
// source has some.
Needs needs(OutputFormat format, const MediaInfo &source);

// The verdict on an output's report: nothing, or the message the item shows. Each needed
// stream must be there with something in it (a duration above zero, or a frame); a length
// shorter than the source's is fine, since a damaged source may claim more than it holds. With
// `writtenSeconds`, the length the program that wrote the output reached: a file that reads as
// shorter than that (by more than a quarter second, or a hundredth) has a header that could not hold
// its length, as 32-bit sizes that wrapped.
std::expected<void, QString> judge(const ProbeOutput &output, Needs needs,
                                   std::optional<double> writtenSeconds = std::nullopt);

// From this size on a 32-bit size in a header may have wrapped, whatever the format: such an
// output is analysed even when what was written into it is known.
constexpr qint64 headerWrapSize = (qint64(1) << 32) - 1024 * 1024;

// The same verdict, with the same messages, from what the program that wrote the output at
// `path` counted in each of its streams (the first video stream of a video format is never a
// cover picture). An output that is gone or empty has nothing in it, whatever was counted.
std::expected<void, QString> judgeWritten(const QString &path, const QList<WrittenStream> &streams, Needs needs);

// Analyses `output` with ffprobe (suspends while it runs) and judges it; an output ffprobe
// cannot read at all, or about which it stays silent for `idleLimit`, has nothing in it.
QCoro::Task<std::expected<void, QString>> verify(QUrl output, QUrl ffprobe, OutputFormat format, MediaInfo source,
                                                 std::chrono::milliseconds idleLimit = {},
                                                 std::optional<double> writtenSeconds = std::nullopt);

} // namespace OutputVerification
