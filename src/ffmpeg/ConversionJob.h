#pragma once

#include "ffmpeg/FFmpegError.h"
#include "ffmpeg/FFmpegLoudnormReport.h"
#include "media/Loudness.h"
#include "media/WrittenStream.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <expected>
#include <functional>
#include <optional>

// One conversion as a scheduler drives it: run it once, cancel it, and at quit wait for it to
// stop. FFmpegJob runs ffmpeg; tests put a scripted job in its place.
class ConversionJob
{
public:
    // The seconds of output written so far and the speed factor, once per progress report.
    using ProgressHandler = std::function<void(double seconds, std::optional<double> speed)>;

    virtual ~ConversionJob() = default;

    // Succeeds when the conversion finished; ends with `cancelled` whenever the job was
    // cancelled, whatever the program did afterwards.
    virtual QCoro::Task<std::expected<void, FFmpegError>> run(ProgressHandler progress) = 0;
    // Marks the job cancelled and asks a running program to stop. Never blocks. A paused
    // program is continued so that it can end.
    virtual void cancel() = 0;
    // Holds the program where it is, or lets it go on. A job not started yet holds its program
    // from the moment it starts.
    virtual void setPaused(bool paused) = 0;
    // The last lines the program wrote to its error output, for a failure's details.
    virtual QString outputTail() const = 0;
    // For code that does not return to its event loop (quitting): carries out a cancel that
    // is still pending, then blocks until the program has stopped or `deadline` has passed.
    // True when nothing runs any more.
    virtual bool waitForStop(QDeadlineTimer deadline) = 0;
    // After a run that succeeded: the streams of output `output` (0 is the first output of the
    // command) with what the program counted in each, when it said so; absent otherwise, and
    // the output is then analysed instead.
    virtual std::optional<QList<WrittenStream>> writtenStreams(int output) const
    {
        Q_UNUSED(output);
        return std::nullopt;
    }
    // After a run that succeeded: the loudness that output `output`'s measuring filter found,
    // when its command measured it; its length is not known here and left at 0.
    virtual std::optional<Loudness> loudness(int output) const
    {
        Q_UNUSED(output);
        return std::nullopt;
    }
    // After a run that succeeded: what the loudnorm filter named `name` printed (see
    // LoudnessNormalization's names), when the command had one.
    virtual std::optional<LoudnormReading> loudnorm(const QString &name) const
    {
        Q_UNUSED(name);
        return std::nullopt;
    }
    // After a run that failed: the failure of source `index` (0 is the first source watched)
    // when that file changed while the program read it, so the run's other files are not
    // blamed for it; absent otherwise.
    virtual std::optional<FFmpegError> sourceChange(int index) const
    {
        Q_UNUSED(index);
        return std::nullopt;
    }
};
