/*
 * Finds out which items of a batch already have a complete output on disk. check() picks
 * candidates by name, size and time alone, and an item without one gets its verdict at once. The
 * others go to analyse(), which probes their candidates one after another and keeps those that
 * matches() accepts. A verdict is a list of paths under the item's id, and an empty list means
 * that nothing was found, not that nothing is known yet. check() drops what is over its limit
 * instead of queueing it, so it has to be called again as verdicts arrive.
 */
#include "model/ExistingOutputs.h"

#include "media/OutputVerification.h"
#include "media/RawPath.h"
#include "model/OutputDestination.h"
#include "model/OutputNaming.h"
#include "model/SourceDates.h"
#include "model/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "process/Detached.h"

#include <cmath>

namespace {

// ffmpeg's name for the kind of file each format writes, and for formats that share one, the
// codec that tells them apart.
struct Written
{
    const char *container;
    const char *codec = nullptr; // a prefix of the audio or video codec's name
};

Written writtenBy(OutputFormat format)
{
    switch (format.value()) {
    case OutputFormat::mp3: return {"mp3"};
    case OutputFormat::aac: return {"mp4", "aac"};
    case OutputFormat::alac: return {"mp4", "alac"};
    case OutputFormat::flac: return {"flac"};
    case OutputFormat::wav: return {"wav"};
    case OutputFormat::aiff: return {"aiff"};
    case OutputFormat::ogg: return {"ogg", "vorbis"};
    case OutputFormat::opus: return {"ogg", "opus"};
    // A prefix, as ffmpeg calls its encoders' codecs wmav1 and wmav2.
    case OutputFormat::wma: return {"asf", "wma"};
    case OutputFormat::ac3: return {"ac3"};
    case OutputFormat::mp4:
    case OutputFormat::hevc:
    case OutputFormat::prores: return {"mp4"};
    case OutputFormat::mkv: return {"matroska"};
    case OutputFormat::webm: return {"webm"};
    case OutputFormat::avi: return {"avi"};
    case OutputFormat::wmv: return {"asf"};
    case OutputFormat::gif: return {"gif"};
    }
    return {""};
}

// Two frames of the output: of its video when it has some, else of an audio encoder with long
// frames (2048 samples at 44.1 kHz), never less than a tenth of a second.
double tolerance(const MediaInfo &output)
{
    // About 0.093 s, so the floor of 0.1 s decides unless the video has long frames: 25 frames a
    // second give 0.08 s and change nothing, 10 give 0.2 s.
    double frames = 2 * 2048.0 / 44100.0;
    if (output.video && output.video->frameRate && *output.video->frameRate > 0)
        frames = std::max(frames, 2 / *output.video->frameRate);
    return std::max(frames, 0.1);
}

} // namespace

ExistingOutputs::ExistingOutputs(ToolRunner &runner, const OutputDestination &outputs,
                                 std::chrono::milliseconds idleLimit, std::function<void()> checked, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
    , m_outputs(outputs)
    , m_idleLimit(idleLimit)
    , m_checked(std::move(checked))
{}

QStringList ExistingOutputs::candidates(const OutputDestination &outputs, const ConversionItem &item,
                                        OutputFormat format)
{
    // Without the source's time no output can be shown to be newer, so the item counts as never
    // converted.
    const std::optional<qint64> source = SourceDates::modifiedSeconds(RawPath::of(item.url()));
    if (!source)
        return {};
    const OutputDestination::Name name = outputs.outputName(item);
    const QDir folder(name.folder);
    const std::optional<qsizetype> limit =
        name.patterned ? std::optional(OutputNaming::nameLimit(name.folder)) : std::nullopt;
    QStringList found;
    // The first free name ends the search: with names 0 and 2 taken and 1 free, only name 0 is
    // looked at.
    for (qint64 n = 0;; ++n) {
        const QString path = folder.filePath(OutputNaming::fileName(name.stem, n, format.fileExtension(), limit));
        const QFileInfo file(path);
        // exists() follows links and is false for a dangling one, which still takes up the name.
        if (!file.exists() && !file.isSymLink())
            return found;
        const std::optional<qint64> written = SourceDates::modifiedSeconds(QFile::encodeName(path));
        // A taken name that fails here is passed over and the search goes on. Equal seconds pass,
        // so an output written within the same second as its source still counts.
        if (file.isFile() && file.size() > 0 && written && *written >= *source
            && !outputs.heldByAnother(path, item.url()))
            found << path;
    }
}

bool ExistingOutputs::matches(const MediaInfo &output, OutputFormat format, const MediaInfo &source)
{
    const Written written = writtenBy(format);
    // ffprobe may name several containers for one file: "matroska,webm" passes for mkv and for
    // webm alike.
    const QStringList containers = output.container.value_or(QString()).split(QLatin1Char(','));
    if (!containers.contains(QLatin1String(written.container)))
        return false;
    const OutputVerification::Needs needs = OutputVerification::needs(format, source);
    if ((needs.audio && !output.audio) || (needs.video && !output.video))
        return false;
    if (written.codec) {
        const QString codec = format.isVideo() ? output.video->codec : output.audio->codec;
        if (!codec.startsWith(QLatin1String(written.codec)))
            return false;
    }
    // Only as long as the source: not a file cut short, nor the output of another file.
    if (!output.duration || !source.duration)
        return false;
    // For a source of 180 s and a tolerance of 0.1 s, an output of 179.95 s passes and one of
    // 179.5 s does not.
    return std::abs(*output.duration - *source.duration) <= tolerance(output);
}

void ExistingOutputs::check(const QList<Item> &items, OutputFormat format, const QUrl &ffprobe)
{
    for (const Item &item : items) {
        if (m_running.size() >= checksAtOnce)
            return;
        // An item not analysed yet has no length to compare with, so it is left for a later call.
        if (!item->info() || isKnown(*item) || m_running.contains(item->id()))
            continue;
        QStringList found = candidates(m_outputs, *item, format);
        if (found.isEmpty()) {
            m_verdicts.insert(item->id(), {});
            continue;
        }
        // Entered before the start, as the coroutine may finish within the call: its removal would
        // then come first, and the id would hold a slot for good.
        m_running.insert(item->id());
        startDetached(analyse(item, std::move(found), format, ffprobe));
    }
}

void ExistingOutputs::clear()
{
    m_verdicts.clear();
    m_running.clear();
    ++m_generation;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
QCoro::Task<> ExistingOutputs::analyse(Item item, QStringList candidates, OutputFormat format, QUrl ffprobe)
{
    QPointer<ExistingOutputs> self(this);
    const int generation = m_generation;
    const MediaInfo source = *item->info();
    QStringList converted;
    for (const QString &candidate : std::as_const(candidates)) {
        // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
        QCoro::Task<std::expected<MediaInfo, ProbeFailure>> probing =
            m_runner.probe(QUrl::fromLocalFile(candidate), ffprobe, m_idleLimit);
        const auto output = co_await probing;
        // The object may be gone after the wait, so `self` is tested before any member is read.
        // After a clear() the id may already be running again for the new batch, so m_running is
        // left alone too.
        if (!self || generation != m_generation)
            co_return;
        if (output && matches(*output, format, source))
            converted << candidate;
    }
    m_running.remove(item->id());
    m_verdicts.insert(item->id(), converted);
    // Never from inside check(), even when the analysis answered at once: the caller is still
    // in the middle of its launches.
    QMetaObject::invokeMethod(this, m_checked, Qt::QueuedConnection);
}

LoudnessMeasurements::NeedOf ExistingOutputs::measurementNeed(bool skipsConverted) const
{
    using Need = LoudnessMeasurements::Need;
    // Verdicts are looked up when the function is called, not when it is made, so one function
    // serves while they arrive. It must not outlive this object.
    return [this, skipsConverted](const ConversionItem &item) {
        if (!skipsConverted)
            return Need::yes;
        if (!isKnown(item))
            return Need::notYet;
        return converted(item).isEmpty() ? Need::yes : Need::no;
    };
}
