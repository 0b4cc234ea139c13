/*
 * Connects the ToolRunner interface to the code that deals with ffmpeg and ffprobe. Most calls
 * only move their arguments into the layer below and return its task. The object's own state is
 * the optional analysis cache and the optional helpers, which probe() passes to each analysis.
 */
#include "model/FFmpegToolRunner.h"

#include "ffmpeg/FFmpegJob.h"
#include "ffmpeg/FFmpegLocator.h"
#include "media/OutputVerification.h"

// The helpers are built from the member m_analysisCache, since the parameter has been moved from
// by then; this needs the cache declared before the helpers. Without a helper program the pointer
// stays null.
FFmpegToolRunner::FFmpegToolRunner(std::optional<ProbeCache> analysisCache, std::optional<QString> analysisHelper)
    : m_analysisCache(std::move(analysisCache))
    , m_analysisHelpers(analysisHelper ? std::make_shared<AnalysisHelpers>(*analysisHelper, m_analysisCache) : nullptr)
{}

// Each call hands the coroutine of the layer below on as it is: awaiting it here would only
// add a frame.

QCoro::Task<std::optional<QString>> FFmpegToolRunner::version(QUrl ffmpeg)
{
    return FFmpegLocator::version(std::move(ffmpeg));
}

QCoro::Task<QSet<QString>> FFmpegToolRunner::softwareEncoders(QUrl ffmpeg)
{
    return FFmpegLocator::softwareEncoders(std::move(ffmpeg));
}

QCoro::Task<HardwareEncoders> FFmpegToolRunner::hardwareEncoders(QUrl ffmpeg, QString renderNodeFolder)
{
    return FFmpegLocator::hardwareEncoders(std::move(ffmpeg), std::move(renderNodeFolder));
}

QCoro::Task<std::expected<MediaInfo, ProbeFailure>> FFmpegToolRunner::probe(QUrl file, QUrl ffprobe,
                                                                            std::chrono::milliseconds idleLimit)
{
    // Cache and helpers are passed on without a move, as later analyses need them again.
    return MediaProbe::probe(std::move(file), std::move(ffprobe), idleLimit, m_analysisCache, m_analysisHelpers);
}

std::shared_ptr<ConversionJob> FFmpegToolRunner::conversion(QUrl ffmpeg, QStringList arguments, QStringList sources)
{
    // The job gets its sources before it is returned, so no caller holds one without them.
    auto job = std::make_shared<FFmpegJob>(ffmpeg.toLocalFile(), arguments);
    job->watchSources(sources);
    return job;
}

void FFmpegToolRunner::yieldDescriptors()
{
    if (m_analysisHelpers)
        m_analysisHelpers->yieldDescriptors();
}

QCoro::Task<std::expected<void, QString>> FFmpegToolRunner::verify(QUrl output, QUrl ffprobe, OutputFormat format,
                                                                   MediaInfo source,
                                                                   std::chrono::milliseconds idleLimit,
                                                                   std::optional<double> writtenSeconds)
{
    return OutputVerification::verify(std::move(output), std::move(ffprobe), format, std::move(source), idleLimit,
                                      writtenSeconds);
}
