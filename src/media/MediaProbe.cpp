/*
 * Obtains ffprobe's JSON report on a file and reduces it to the few facts the rest of the program
 * needs. `probe` awaits `report`, which tries the cache, then the helpers, then an ffprobe
 * process, and passes the decoded result to `mediaInfo`. That function picks the audio, video and
 * cover streams, the tags and the duration, using the strict number parsers because the report
 * gives many numbers as text. Failures from each stage travel back as a `ProbeFailure`.
 */
#include "media/MediaProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

QString ProbeFailure::errorDescription() const
{
    return std::visit([](const auto &failure) { return failure.errorDescription(); }, reason);
}

namespace MediaProbe {

QStringList arguments(const QString &path)
{
    // Limiting the log to errors keeps other messages out of the error output, whose last line
    // `failureMessage` shows to the user.
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-print_format"),
            QStringLiteral("json"),
            QStringLiteral("-show_format"),
            QStringLiteral("-show_streams"),
            path};
}

QString failureMessage(const QByteArray &standardError, const QString &path)
{
    const QString text = QString::fromUtf8(standardError).trimmed();
    // Without a line break `lastIndexOf` gives -1, so `mid(0)` keeps the whole text.
    QString line = text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
    return line.remove(path + QStringLiteral(": "));
}

namespace {

QString stalledMessage(std::chrono::milliseconds idleLimit)
{
    // Whole seconds choose the plural form; a fraction of a second takes the form of zero.
    const int form = idleLimit.count() % 1000 == 0 ? int(idleLimit.count() / 1000) : 0;
    // 2000 ms takes plural form 2 and shows "2"; 1500 ms takes form 0 and shows "1.5".
    return QCoreApplication::translate("MediaProbe", "The analysis gave no answer for %1 seconds and was stopped",
                                       nullptr, form)
        .arg(QString::number(double(idleLimit.count()) / 1000.0));
}

} // namespace

// Sources are tried from cheapest to dearest, and each falls through to the next unless it settles
// the matter. The parameters are taken by value so that they live in the coroutine across its
// suspensions.
QCoro::Task<std::expected<ProbeOutput, ProbeFailure>> report(QUrl file, QUrl ffprobe,
                                                             std::chrono::milliseconds idleLimit,
                                                             std::optional<ProbeCache> cache,
                                                             std::shared_ptr<AnalysisHelpers> helpers)
{
    QString path = file.toLocalFile();
    // A relative path could start with "-" and be read as an option, or name a protocol.
    if (QFileInfo(path).isRelative())
        path = QFileInfo(path).absoluteFilePath();

    // Only reports that decode are kept, so a kept one decodes again; should it not (an entry
    // damaged on disk), the file is simply analysed.
    const std::optional<QByteArray> key = cache ? cache->key(path, ffprobe.toLocalFile()) : std::nullopt;
    // Without a key, because there is no cache or it could give none, nothing is looked up here
    // and nothing is stored further down.
    if (key) {
        if (const auto kept = cache->find(*key)) {
            if (auto output = ProbeOutput::decode(*kept))
                co_return std::move(*output);
        }
        // A remembered failure spares a run on a file already found unreadable.
        if (const auto failed = cache->findFailure(*key))
            co_return std::unexpected(ProbeFailure{ProbeError::unreadable(*failed)});
    }

    if (helpers) {
        // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
        QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>> asking =
            helpers->report(path, ffprobe, idleLimit);
        const auto answer = co_await asking;
        // A helper that stalled has already used up the idle limit, so the analysis ends here
        // instead of waiting as long again for ffprobe. Any other refusal goes on to the ffprobe
        // run.
        if (!answer && answer.error() == AnalysisHelpers::Declined::stalled)
            co_return std::unexpected(ProbeFailure{ProbeError::unreadable(stalledMessage(idleLimit))});
        if (answer) {
            // An answer that does not decode is dropped without being cached, and ffprobe gets its
            // turn.
            if (auto output = ProbeOutput::decode(answer->json)) {
                if (key)
                    cache->keep(*key, answer->json);
                co_return std::move(*output);
            }
        }
    }

    const auto run = co_await ProcessRunner::run(ffprobe, arguments(path), idleLimit);
    // Tested before the general process error so that a timeout reads the same whether a helper or
    // ffprobe stalled.
    if (!run && run.error().error == QProcess::Timedout)
        co_return std::unexpected(ProbeFailure{ProbeError::unreadable(stalledMessage(idleLimit))});
    if (!run)
        co_return std::unexpected(ProbeFailure{run.error()});
    if (run->status != 0) {
        const QString message = failureMessage(run->standardError, path);
        // ffprobe exits with 1 when it cannot read the file: that verdict holds until the file
        // changes. Any other status (a signal's number) says nothing about the file.
        if (key && run->status == 1)
            cache->keepFailure(*key, message);
        co_return std::unexpected(ProbeFailure{ProbeError::unreadable(message)});
    }

    // Decoding comes before storing, which keeps the cache to reports that can be read back.
    auto output = ProbeOutput::decode(run->standardOutput);
    if (!output)
        co_return std::unexpected(ProbeFailure{output.error()});
    if (key)
        cache->keep(*key, run->standardOutput);
    co_return std::move(*output);
}

QCoro::Task<std::expected<MediaInfo, ProbeFailure>> probe(QUrl file, QUrl ffprobe, std::chrono::milliseconds idleLimit,
                                                          std::optional<ProbeCache> cache,
                                                          std::shared_ptr<AnalysisHelpers> helpers)
{
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<ProbeOutput, ProbeFailure>> running =
        report(std::move(file), std::move(ffprobe), idleLimit, std::move(cache), std::move(helpers));
    const auto output = co_await running;
    if (!output)
        co_return std::unexpected(output.error());
    // The report is cached by now even if this step rejects it; the verdict is worked out afresh
    // from the kept report next time.
    auto info = mediaInfo(*output);
    if (!info)
        co_return std::unexpected(ProbeFailure{info.error()});
    co_return *info;
}

std::optional<qint64> parseInteger(const QString &text)
{
    // The sign is set aside only for the digit check; the conversion below reads the whole text. A
    // lone "+" or "-" leaves no digits and is refused.
    const QStringView digits = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))
        ? QStringView(text).mid(1)
        : QStringView(text);
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by hand because `toLongLong` would accept surrounding spaces.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = QStringView(text).toLongLong(&ok, 10);
    // Digits beyond 64 bits fail here: 9223372036854775808 is one too many and gives an absent
    // value.
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> parseDouble(const QString &text)
{
    // `QLocale` ignores spaces at either end, so they have to be refused beforehand.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    QLocale c = QLocale::c();
    // Otherwise "1,234" would pass as 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> parseRate(const QString &text)
{
    QList<double> numbers;
    for (const QString &piece : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (const auto number = parseDouble(piece))
            numbers.append(*number);
    }
    // Pieces that are empty or not numbers have been dropped, so "25" and "25/x" both leave one
    // number and are refused. "0/0" fails on its denominator.
    if (numbers.size() != 2 || !(numbers[1] > 0))
        return std::nullopt;
    const double rate = numbers[0] / numbers[1];
    // "30000/1001" gives about 29.97 and passes; "90000/1" is beyond the bound and counts as
    // absent.
    if (rate > 0 && rate < 1000)
        return rate;
    return std::nullopt;
}

namespace {

// Toward zero; an absurd angle beyond 64 bits is first reduced to a turn, which keeps
// its displayed orientation.
qint64 rotationDegrees(double rotation)
{
    // This is 2^63, exact as a double. It is itself too large for `qint64`, hence `>=` at the
    // upper end but `<` at the lower, where -2^63 still fits.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(rotation))
        return 0;
    if (rotation < -limit || rotation >= limit)
        rotation = std::fmod(rotation, 360.0);
    // -89.9 becomes -89, and 89.9 becomes 89.
    return static_cast<qint64>(std::trunc(rotation));
}

AudioStreamInfo audioStream(const ProbeOutput::Stream &stream)
{
    AudioStreamInfo audio;
    audio.codec = stream.codec_name.value_or(QStringLiteral("?"));
    if (stream.sample_rate)
        audio.sampleRate = parseInteger(*stream.sample_rate);
    audio.channels = stream.channels;
    audio.channelLayout = stream.channel_layout;
    audio.sampleFormat = stream.sample_fmt;
    std::optional<qint64> rawBits;
    if (stream.bits_per_raw_sample)
        rawBits = parseInteger(*stream.bits_per_raw_sample);
    // The raw depth wins whenever it parses, since samples may be stored in wider words than they
    // fill, such as 24 bits in 32.
    audio.bitsPerSample = rawBits ? rawBits : stream.bits_per_sample;
    return audio;
}

VideoStreamInfo videoStream(const ProbeOutput::Stream &stream)
{
    VideoStreamInfo video;
    video.codec = stream.codec_name.value_or(QStringLiteral("?"));
    // Width and height are read without a check: the caller must have made sure that both are
    // present, as `mediaInfo` does.
    video.width = *stream.width;
    video.height = *stream.height;
    if (stream.side_data_list) {
        for (const ProbeOutput::SideData &sideData : *stream.side_data_list) {
            if (sideData.rotation) {
                video.rotation = rotationDegrees(*sideData.rotation);
                // The first side data entry with a rotation decides.
                break;
            }
        }
    }
    if (stream.avg_frame_rate)
        video.frameRate = parseRate(*stream.avg_frame_rate);
    // Also used when the average rate is present but unusable, such as "0/0".
    if (!video.frameRate && stream.r_frame_rate)
        video.frameRate = parseRate(*stream.r_frame_rate);
    return video;
}

// ffprobe says so by a sample rate of 0 and 0 channels; a stream that leaves them out is taken
// as it comes.
bool isUsableAudio(const ProbeOutput::Stream &stream)
{
    const std::optional<qint64> rate = stream.sample_rate ? parseInteger(*stream.sample_rate) : std::nullopt;
    return !(rate && *rate == 0 && stream.channels && *stream.channels == 0);
}

bool isAttachedPicture(const ProbeOutput::Stream &stream)
{
    // A disposition that lacks the flag counts as no picture.
    return stream.disposition && stream.disposition->value(QStringLiteral("attached_pic")) == 1;
}

std::optional<double> positiveDuration(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto seconds = parseDouble(*text);
    // Zero, negative and non-finite lengths count as absent, which lets `mediaInfo` try the next
    // source.
    if (seconds && std::isfinite(*seconds) && *seconds > 0)
        return seconds;
    return std::nullopt;
}

// Whether `tags` hold anything but what every writer stamps on a file or a track.
bool holdsOwnTags(const std::optional<QMap<QString, QString>> &tags)
{
    if (!tags)
        return false;
    static const QStringList stamps{QStringLiteral("encoder"), QStringLiteral("duration"), QStringLiteral("language"),
                                    QStringLiteral("handler_name"), QStringLiteral("vendor_id")};
    for (auto entry = tags->cbegin(); entry != tags->cend(); ++entry)
        if (!stamps.contains(entry.key().toLower()))
            return true;
    return false;
}

} // namespace

std::expected<MediaInfo, ProbeError> mediaInfo(const ProbeOutput &output)
{
    // A report without a stream list is treated like one with an empty list.
    const QList<ProbeOutput::Stream> streams = output.streams.value_or(QList<ProbeOutput::Stream>());
    if (streams.isEmpty())
        return std::unexpected(ProbeError::noMediaStreams());

    MediaInfo info;
    const QMap<QString, QString> containerTags =
        output.format ? output.format->tags.value_or(QMap<QString, QString>()) : QMap<QString, QString>();
    QMap<QString, QString> audioTags;
    for (const ProbeOutput::Stream &stream : streams) {
        // An audio stream with neither a sample rate nor channels holds nothing to decode (what
        // ffprobe makes of random bytes with an audio name): it is no audio.
        if (stream.codec_type == QStringLiteral("audio") && !isUsableAudio(stream))
            continue;
        if (stream.codec_type == QStringLiteral("audio")) {
            // The first usable audio stream supplies both the description and the tags; later ones
            // are not looked at.
            info.audio = audioStream(stream);
            info.tagsOnAudioStream = holdsOwnTags(stream.tags) && !(output.format && holdsOwnTags(output.format->tags));
            audioTags = stream.tags.value_or(QMap<QString, QString>());
            break;
        }
    }
    // Done after the loop so that a file without usable audio still gets its container's tags,
    // with `audioTags` left empty.
    info.tags = MediaTags::from(containerTags, audioTags);

    for (const ProbeOutput::Stream &stream : streams) {
        if (stream.codec_type != QStringLiteral("video"))
            continue;
        if (isAttachedPicture(stream)) {
            const QString codec = stream.codec_name.value_or(QString());
            // The first JPEG or PNG picture becomes the cover. Attached pictures of other formats
            // are passed over, and none is ever taken for the video.
            if (!info.coverStreamIndex && (codec == QStringLiteral("mjpeg") || codec == QStringLiteral("png")))
                info.coverStreamIndex = stream.index;
            continue;
        }
        // A video stream lacking either dimension is skipped, so a later complete one can take its
        // place.
        if (!info.video && stream.width && stream.height)
            info.video = videoStream(stream);
    }

    // A cover picture alone does not make a media file.
    if (!info.audio && !info.video)
        return std::unexpected(ProbeError::noMediaStreams());

    info.streamCount = streams.size();
    if (output.format) {
        info.duration = positiveDuration(output.format->duration);
        info.container = output.format->format_name;
    }
    // The container's duration comes first; failing that, the first stream of any type with a
    // positive one supplies it. If none has one, the duration stays absent and the description
    // still succeeds.
    for (qsizetype i = 0; !info.duration && i < streams.size(); ++i)
        info.duration = positiveDuration(streams[i].duration);
    return info;
}

} // namespace MediaProbe
