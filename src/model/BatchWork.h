#pragma once

#include "ffmpeg/EncoderProfile.h"
#include "model/AlbumGain.h"
#include "model/CompanionFiles.h"
#include "model/LoudnessMeasurements.h"
#include "model/RunningConversions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class ConversionJob;
class ItemList;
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

    // One ffmpeg run of `members` starts: their part files journalled (a problem with the journal
    // is a note), descriptors given back by the analysis helpers when few are left, each member
    // converting.
    std::shared_ptr<ConversionJob> startRun(const QList<ConversionRun::Member> &members, const QUrl &ffmpeg,
                                            const QStringList &arguments);
    // A good output waits for its album's values: its run has ended, its part file and name stay.
    void holdForAlbum(AlbumGain::Held held);
    // The complete albums of `list` get their values written, as `AlbumGain::finishComplete`.
    void finishCompleteAlbums(const ItemList &list, const QList<ConversionRun::Item> &batch, QObject *owner,
                              AlbumGain::Wanted wanted, decltype(AlbumGain::Finish::done) done);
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

private:
    ToolRunner &m_runner;
    PartFileJournal &m_journal;
    std::function<void(const QString &)> m_note;
};
