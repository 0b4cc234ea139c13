/*
 * Decides whether a finished conversion holds what its format calls for, and turns a failure into
 * the message to show. The needed streams come from the output format and the source. They are
 * checked either against an ffprobe report, which verify awaits and hands to judge, or against
 * byte counts the writing program kept, in judgeWritten. Both ways end in the same verdict
 * function, so equal findings give equal messages. No state is kept between calls; success is an
 * empty expected.
 */
#include "OutputVerification.h"

#include "base/SystemError.h"
#include "media/Formatting.h"
#include "media/MediaProbe.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

using Stream = ProbeOutput::Stream;

QString nothingConverted()
{
    return QCoreApplication::translate("OutputVerification",
                                       "Nothing could be converted: the source is too short or damaged");
}

// The reason is taken from ENOENT itself rather than from errno, which later calls may have
// changed. Callers first establish that the file does not exist.
QString gone(const QString &path)
{
    // Someone deleted the file or its folder while ffmpeg wrote it: not the source's fault.
    return QCoreApplication::translate("OutputVerification", "The converted file is gone: %1: %2")
        .arg(path, Posix::systemError(ENOENT));
}

// The order picks the message: an empty output is reported as such before a single missing stream
// is named. If both are missing but a cover picture is there, the audio message wins.
std::expected<void, QString> verdict(bool audioMissing, bool videoMissing, bool holdsAnything)
{
    if (!audioMissing && !videoMissing)
        return {};
    if (!holdsAnything)
        return std::unexpected(nothingConverted());
    if (audioMissing)
        return std::unexpected(QCoreApplication::translate(
            "OutputVerification", "The converted file has no audio: the source may be damaged"));
    return std::unexpected(QCoreApplication::translate("OutputVerification",
                                                       "The converted file has no video: the source may be damaged"));
}

// An absent figure, one that does not parse and zero all give false, so contentOf must look
// separately at whether a figure was there.
bool isPositive(const std::optional<QString> &text)
{
    if (!text)
        return false;
    const std::optional<double> value = MediaProbe::parseDouble(*text);
    return value && *value > 0;
}

// Matroska keeps a track's length in its "DURATION" tag, as "HH:MM:SS.fraction".
std::optional<double> taggedDuration(const Stream &stream)
{
    if (!stream.tags)
        return std::nullopt;
    // A missing tag reads as an empty text, which splits into one part and is turned away by the
    // count below.
    const QString text = stream.tags->value(QStringLiteral("DURATION"));
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto hours = MediaProbe::parseDouble(parts[0]);
    const auto minutes = MediaProbe::parseDouble(parts[1]);
    const auto seconds = MediaProbe::parseDouble(parts[2]);
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    // "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5 seconds.
    return *hours * 3600 + *minutes * 60 + *seconds;
}

// "none" means the figures say empty, "unknown" that there are no figures; only the latter lets
// hasSomething fall back on the file's length.
enum class Content { some, none, unknown };

// What a stream's own figures say. Containers that keep none for the stream leave it unknown.
// Matroska's tag comes first: ffprobe gives a track that never got a packet the file's length as
// its duration, while an MP4 file leaves such a track out altogether.
Content contentOf(const Stream &stream)
{
    if (const std::optional<double> tagged = taggedDuration(stream))
        return *tagged > 0 ? Content::some : Content::none;
    // One positive figure is enough: a duration of "0" with 12 frames still counts as content.
    if (isPositive(stream.duration) || isPositive(stream.nb_frames))
        return Content::some;
    // A figure is there but not positive, so the stream is taken as empty, whatever length the
    // container claims.
    if (stream.duration || stream.nb_frames)
        return Content::none;
    return Content::unknown;
}

bool isPicture(const Stream &stream)
{
    return stream.disposition && stream.disposition->value(QStringLiteral("attached_pic")) == 1;
}

bool hasSomething(const ProbeOutput &output, const Stream &stream)
{
    switch (contentOf(stream)) {
    case Content::some: return true;
    case Content::none: return false;
    case Content::unknown: return output.format && isPositive(output.format->duration);
    }
    return false;
}

// Whether a stream of `type` (not counting attached pictures) holds something; a stream without
// figures of its own counts when the file has a length.
bool holds(const ProbeOutput &output, QLatin1StringView type)
{
    const QList<Stream> streams = output.streams.value_or(QList<Stream>{});
    return std::any_of(streams.cbegin(), streams.cend(), [&](const Stream &stream) {
        return stream.codec_type == type && !isPicture(stream) && hasSomething(output, stream);
    });
}

// Anything at all, a copied cover picture included.
bool holdsAnything(const ProbeOutput &output)
{
    // This only chooses between messages, so a picture counts without a look at its figures.
    const QList<Stream> streams = output.streams.value_or(QList<Stream>{});
    return std::any_of(streams.cbegin(), streams.cend(),
                       [&](const Stream &stream) { return isPicture(stream) || hasSomething(output, stream); });
}

// The file's length as a player reads it: the container's, else its longest stream's.
std::optional<double> lengthOf(const ProbeOutput &output)
{
    // A container duration that does not parse falls through to the streams' durations.
    if (output.format && output.format->duration)
        if (const std::optional<double> seconds = MediaProbe::parseDouble(*output.format->duration))
            return seconds;
    std::optional<double> longest;
    for (const Stream &stream : output.streams.value_or(QList<Stream>{}))
        if (stream.duration)
            if (const std::optional<double> seconds = MediaProbe::parseDouble(*stream.duration))
                longest = std::max(longest.value_or(0), *seconds);
    return longest;
}

} // namespace

namespace OutputVerification {

Needs needs(OutputFormat format, const MediaInfo &source)
{
    if (!format.isVideo())
        return {.audio = true, .video = false};
    // GIF is tested before the source's audio is looked at, since it needs none even when the
    // source has some.
    if (format == OutputFormat::gif)
        return {.audio = false, .video = true};
    return {.audio = source.audio.has_value(), .video = true};
}

std::expected<void, QString> judge(const ProbeOutput &output, Needs needs, std::optional<double> writtenSeconds)
{
    const bool audioMissing = needs.audio && !holds(output, QLatin1StringView("audio"));
    const bool videoMissing = needs.video && !holds(output, QLatin1StringView("video"));
    if (audioMissing || videoMissing)
        return verdict(audioMissing, videoMissing, holdsAnything(output));
    const std::optional<double> length = lengthOf(output);
    // Without both lengths there is nothing to compare, and the streams found above are enough to
    // pass.
    if (!writtenSeconds || !length)
        return {};
    // The quarter second rules up to 25 seconds, the hundredth beyond. For 600 seconds written the
    // slack is 6, so a file reading as 594 passes and one reading as 593 fails.
    const double slack = std::max(0.25, *writtenSeconds / 100);
    if (*length >= *writtenSeconds - slack)
        return {};
    return std::unexpected(
        QCoreApplication::translate("OutputVerification",
                                    "The converted file reads as %1 long, but %2 were written: its header cannot "
                                    "hold that length")
            .arg(Formatting::duration(*length), Formatting::duration(*writtenSeconds)));
}

std::expected<void, QString> judgeWritten(const QString &path, const QList<WrittenStream> &streams, Needs needs)
{
    const QFileInfo file(path);
    // Existence comes first because a missing file also has size 0 and would otherwise be blamed
    // on the source.
    if (!file.exists())
        return std::unexpected(gone(path));
    const auto holdsType = [&](QLatin1StringView type) {
        return std::any_of(streams.cbegin(), streams.cend(),
                           [&](const WrittenStream &stream) { return stream.type == type && stream.bytes > 0; });
    };
    const bool audioMissing = needs.audio && !holdsType(QLatin1StringView("audio"));
    const bool videoMissing = needs.video && !holdsType(QLatin1StringView("video"));
    // An empty file overrules the counts, even if bytes were counted for each needed stream.
    if (file.size() == 0)
        return std::unexpected(nothingConverted());
    const bool holdsAnything =
        std::any_of(streams.cbegin(), streams.cend(), [](const WrittenStream &stream) { return stream.bytes > 0; });
    return verdict(audioMissing, videoMissing, holdsAnything);
}

// The arguments are taken by value so that they live in the coroutine while it is suspended;
// references could outlive what they refer to.
QCoro::Task<std::expected<void, QString>> verify(QUrl output, QUrl ffprobe, OutputFormat format, MediaInfo source,
                                                 std::chrono::milliseconds idleLimit,
                                                 std::optional<double> writtenSeconds)
{
    const Needs wanted = needs(format, source);
    QCoro::Task<std::expected<ProbeOutput, ProbeFailure>> probing = MediaProbe::report(output, ffprobe, idleLimit);
    const auto report = co_await probing;
    // A failed report has two causes, told apart by looking for the file afterwards: it vanished,
    // or ffprobe got nothing usable from it.
    if (!report && !QFileInfo::exists(output.toLocalFile()))
        co_return std::unexpected(gone(output.toLocalFile()));
    if (!report)
        co_return std::unexpected(nothingConverted());
    co_return judge(*report, wanted, writtenSeconds);
}

} // namespace OutputVerification
