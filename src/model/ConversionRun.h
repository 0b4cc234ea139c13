#pragma once

#include "ffmpeg/ConversionJob.h"
#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/FFmpegError.h"
#include "ffmpeg/LoudnessNormalization.h"
#include "model/ConversionItem.h"
#include "settings/ConversionSettings.h"
#include "settings/OutputFormat.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class OutputDestination;
class OutputFinisher;
class PartFileJournal;
class ToolRunner;

// One ffmpeg run of one or several files, from its start to the verdict on each output, and
// what becomes of each file then. A file alone has its run's outcome; a file of a shared run
// that does not end with a good output goes back to waiting for a run of its own, so no file
// fails for a neighbour and every failure is told from the file's own run.
namespace ConversionRun {

using Item = std::shared_ptr<ConversionItem>;

// One file of a run, with the output name it claimed and its own argument list.
struct Member
{
    Item item;
    QUrl outputURL;
    QString outputPath;
    QString partPath;
    QStringList arguments;
};

// The output name claimed for the item and its argument list, or the message it fails with.
// With `normalization`, its audio is brought to its target loudness.
std::expected<Member, QString> prepare(const Item &item, const ConversionSettings &settings, OutputDestination &outputs,
                                       const EncoderProfile &profile,
                                       const std::optional<Normalization> &normalization = std::nullopt);
// The members' argument lists merged into one run's (or the one member's own); nothing when
// they do not merge.
std::optional<QStringList> arguments(const QList<Member> &members);

struct Verdicts
{
    bool ranWell = false; // ffmpeg ended well
    // By member: nothing when its output is good, else why not (the run's own failure when it
    // did not end well).
    QList<std::optional<FFmpegError>> errors;
    // By member, with album values asked for: the loudness of a good output, whose values are
    // written once its album is done.
    QList<std::optional<Loudness>> albumTracks;

    // A member failed for want of open files.
    bool lackedDescriptors() const;
};

// What a run needs to give its good outputs the ReplayGain values it measured; nothing is
// written while `runner` is null or the mode is `off`.
struct Tagging
{
    ToolRunner *runner = nullptr;
    PartFileJournal *journal = nullptr;
    QUrl ffmpeg;
    ReplayGainMode mode = ReplayGainMode::off;
    // Told of each member's second part file as its copy starts, so quitting can delete it.
    std::function<void(const Member &, const QString &)> copying;
};

// Runs the job, showing its progress on every member, and judges each output once it ended
// well; a good output of a format that carries ReplayGain values gets its track's values (with
// album values asked for, none yet: see `Verdicts::albumTracks`), and its item the loudness
// measured. Nothing when `owner` went away meanwhile.
QCoro::Task<std::optional<Verdicts>> execute(QList<Member> members, std::shared_ptr<ConversionJob> job,
                                             OutputFinisher &finisher, OutputFormat format, QUrl ffprobe,
                                             QPointer<QObject> owner, Tagging tagging = {});

// How one member of an ended run stands.
struct Ended
{
    std::optional<FFmpegError> error; // its verdict
    bool removed = false; // it left the list meanwhile
    std::optional<FFmpegError> sourceChange; // its own source changed while the run read it
};

struct Outcome
{
    // `backToWaiting`: for a run of its own. `rejoins`: its run was cancelled for a neighbour
    // that left the list; it waits again and may share a run. `heldBack`: it could not start
    // for want of descriptors; it waits for another try, and may still share a run.
    enum Kind { finished, backToWaiting, rejoins, heldBack };
    Kind kind = finished;
    std::optional<FFmpegError> error; // of a finished one: nothing when it is done
};

// What becomes of a member: `alone` when it had the run to itself, `stopped` when the batch
// was stopped meanwhile, `mayWait` when a member short of descriptors may wait for another
// try (other runs still go, which give theirs back).
Outcome settle(const Ended &member, bool alone, bool stopped, bool mayWait);

// The outcomes of every member of an ended run, by index.
struct Settled
{
    QList<std::pair<qsizetype, std::optional<FFmpegError>>> finishing; // with each one's error
    QList<std::pair<qsizetype, bool>> waiting; // with whether it runs alone from now on
    QSet<QUuid> heldBack; // could not start for want of descriptors
};
// `listed`: whether an item is still in the list; `mayWait`: whether it may wait for another
// try when it lacked descriptors.
Settled settleAll(const QList<Member> &members, const Verdicts &verdicts, const ConversionJob &job, bool stopped,
                  const std::function<bool(const Item &)> &listed, const std::function<bool(const QUuid &)> &mayWait);

} // namespace ConversionRun
