#pragma once

#include "ffmpeg/ConversionJob.h"
#include "media/MediaInfo.h"
#include "media/MediaProbe.h"
#include "settings/ConversionSettings.h"
#include "settings/OutputFormat.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>

// Every program the model starts, behind one interface: what the tools can do, the analysis of
// a file, a conversion and the check of its output. FFmpegToolRunner runs the real ffmpeg and
// ffprobe; the model's unit tests answer in their place without starting anything.
class ToolRunner
{
public:
    virtual ~ToolRunner() = default;

    // `ffmpeg -version`'s version word; absent when it fails.
    virtual QCoro::Task<std::optional<QString>> version(QUrl ffmpeg) = 0;
    // Which software encoders of interest the tools list.
    virtual QCoro::Task<QSet<QString>> softwareEncoders(QUrl ffmpeg) = 0;
    // The hardware encoders that really encode on a render node of `renderNodeFolder`.
    virtual QCoro::Task<HardwareEncoders> hardwareEncoders(QUrl ffmpeg, QString renderNodeFolder) = 0;

    // Analyses one file; an analysis silent for `idleLimit` fails.
    virtual QCoro::Task<std::expected<MediaInfo, ProbeFailure>> probe(QUrl file, QUrl ffprobe,
                                                                      std::chrono::milliseconds idleLimit) = 0;

    // A conversion with this argument list, not started yet, that fails when one of the files at
    // `sources` changes while it runs (ffmpeg takes a source cut short for one that ended).
    virtual std::shared_ptr<ConversionJob> conversion(QUrl ffmpeg, QStringList arguments, QStringList sources) = 0;
    // The limit of open files is short for the conversions: helpers kept for reuse give theirs
    // back (one still busy, once asked again after it is done).
    virtual void yieldDescriptors() {}

    // Checks a finished output: nothing, or the message the item shows. `writtenSeconds` is the
    // length ffmpeg reached writing it, when known: the file must read as that long.
    virtual QCoro::Task<std::expected<void, QString>> verify(QUrl output, QUrl ffprobe, OutputFormat format,
                                                             MediaInfo source, std::chrono::milliseconds idleLimit,
                                                             std::optional<double> writtenSeconds) = 0;
};
