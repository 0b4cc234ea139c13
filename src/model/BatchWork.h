#pragma once

#include "ffmpeg/EncoderProfile.h"
#include "model/AlbumGain.h"
#include "model/CompanionFiles.h"
#include "model/LoudnessMeasurements.h"
#include "model/RunningConversions.h"

#include <QString>

#include <chrono>
#include <functional>

class OutputFinisher;
class PartFileJournal;
class ToolRunner;

// The work a batch has under way: its conversions, the loudness measurements ahead of them, the
// outputs held for their album and the copy of companion files. Pause, stop and quitting reach
// all of them here, in the order that lets each end.
class BatchWork
{
public:
    BatchWork(ToolRunner &runner, PartFileJournal &journal, EncoderProfile profile, std::function<void()> measured,
              std::function<void(const QString &)> note);

    // A new batch starts with no companions noted and no measurements.
    void clear();
    void setPaused(bool paused);
    // Every conversion is cancelled, each output held for its album handed to `cancelHeld`, no
    // companions are copied (a copy under way ends at its next chunk) and nothing is measured.
    void stop(const std::function<void(const AlbumGain::Held &)> &cancelHeld);
    // Cancelled work has not ended yet: conversions, or a companion's copy.
    bool isStopping() const { return !jobs.isEmpty() || companions.isCopying(); }
    // Cancels everything, waits for all of it together up to `wait`, and deletes the part files.
    void cancelForTermination(std::chrono::milliseconds wait, OutputFinisher &finisher);
    // The batch goes away: its conversions stop and their part files go.
    void discard(std::chrono::milliseconds wait, OutputFinisher &finisher);

    RunningConversions jobs;
    LoudnessMeasurements measurements;
    AlbumGain albums;
    CompanionFiles companions;
};
