#pragma once

#include "model/ToolRunner.h"

// The real programs: ffmpeg and ffprobe as located, each started from the launcher thread.
class FFmpegToolRunner final : public ToolRunner
{
public:
    // With an `analysisCache`, files analysed before and unchanged are described from it; with an
    // `analysisHelper` program, it describes files in ffprobe's place where it can.
    explicit FFmpegToolRunner(std::optional<ProbeCache> analysisCache = std::nullopt,
                              std::optional<QString> analysisHelper = std::nullopt);

    QCoro::Task<std::optional<QString>> version(QUrl ffmpeg) override;
    QCoro::Task<QSet<QString>> softwareEncoders(QUrl ffmpeg) override;
    QCoro::Task<HardwareEncoders> hardwareEncoders(QUrl ffmpeg, QString renderNodeFolder) override;
    QCoro::Task<std::expected<MediaInfo, ProbeFailure>> probe(QUrl file, QUrl ffprobe,
                                                              std::chrono::milliseconds idleLimit) override;
    std::shared_ptr<ConversionJob> conversion(QUrl ffmpeg, QStringList arguments, QStringList sources) override;
    void yieldDescriptors() override;
    QCoro::Task<std::expected<void, QString>> verify(QUrl output, QUrl ffprobe, OutputFormat format, MediaInfo source,
                                                     std::chrono::milliseconds idleLimit,
                                                     std::optional<double> writtenSeconds) override;

private:
    std::optional<ProbeCache> m_analysisCache;
    std::shared_ptr<AnalysisHelpers> m_analysisHelpers;
};
