#include "model/ConversionRun.h"

#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/ReplayGain.h"
#include "model/OutputDestination.h"
#include "model/OutputFinisher.h"
#include "model/PartFileJournal.h"
#include "model/ReplayGainWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ConversionRun {

namespace {

// Where a conversion stands, as `seconds` of output written against the item's `duration`.
void showProgress(ConversionItem &target, double seconds, double duration, std::optional<double> speed)
{
    if (!target.status().is(ConversionStatus::converting))
        return;
    if (duration > 0) {
        const double fraction = seconds / duration;
        target.setProgress(fraction > 0 ? std::min(fraction, 1.0) : 0.0);
    }
    target.setSpeed(speed);
}

// A source name near the file system's limit may not fit with the output's extension: said
// before the conversion, not when its output cannot be given its name.
std::optional<QString> nameTooLong(const QString &outputPath)
{
    const QFileInfo output(outputPath);
    const qsizetype length = QFile::encodeName(output.fileName()).size();
    const long allowed = ::pathconf(QFile::encodeName(output.path()).constData(), _PC_NAME_MAX);
    const qsizetype limit = allowed > 0 ? qsizetype(allowed) : 255;
    if (length <= limit)
        return std::nullopt;
    return QCoreApplication::translate("ConversionRun",
                                       "The converted file's name would be too long for its folder (%1 bytes, at "
                                       "most %2): %3")
        .arg(length)
        .arg(limit)
        .arg(outputPath);
}

// exFAT, FAT and NTFS refuse these in names, and through FUSE the refusal reads "No such file or
// directory". A name holding one is tried in its folder first, so the message can say which
// character the destination cannot hold.
std::optional<QString> characterRefused(const QString &outputPath)
{
    static const QString refusedSomewhere = QStringLiteral("\"*:<>?\\|");
    const QFileInfo output(outputPath);
    const QString name = output.fileName();
    for (const QChar character : refusedSomewhere) {
        if (!name.contains(character))
            continue;
        const QByteArray trial = QFile::encodeName(output.path() + QStringLiteral("/.pelorin-name-") + character
                                                   + QUuid::createUuid().toString(QUuid::Id128).left(8));
        const int descriptor = ::open(trial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            ::unlink(trial.constData());
            continue;
        }
        if (errno == EEXIST)
            continue;
        return QCoreApplication::translate("ConversionRun",
                                           "The destination cannot hold the character %1 in a file name: %2")
            .arg(QStringLiteral("\u201c") + character + QStringLiteral("\u201d"), outputPath);
    }
    return std::nullopt;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

bool Verdicts::lackedDescriptors() const
{
    return std::ranges::any_of(errors, [](const std::optional<FFmpegError> &error) {
        return error && error->is(FFmpegError::tooManyOpenFiles);
    });
}

std::expected<Member, QString> prepare(const Item &item, const ConversionSettings &settings, OutputDestination &outputs,
                                       const EncoderProfile &profile, const std::optional<Normalization> &normalization)
{
    const auto output = outputs.makeOutputURL(*item, settings.format);
    if (!output)
        return std::unexpected(output.error().errorDescription());
    const QString outputPath = output->toLocalFile();
    if (const std::optional<QString> tooLong = nameTooLong(outputPath))
        return std::unexpected(*tooLong);
    if (const std::optional<QString> refused = characterRefused(outputPath))
        return std::unexpected(*refused);
    // ffmpeg writes a hidden part file; only a finished conversion gets the reserved name.
    const QString partPath = PartFileJournal::partPathFor(outputPath, item->id().toString(QUuid::Id128).left(12));
    const auto arguments = FFmpegCommand::arguments(item->url(), QUrl::fromLocalFile(partPath), *item->info(), settings,
                                                    profile, normalization);
    if (!arguments)
        return std::unexpected(errorDescription(arguments.error()));
    // Claimed at once, so the next file of the same run cannot take the same name.
    outputs.claim(outputPath);
    return Member{item, *output, outputPath, partPath, *arguments};
}

std::optional<QStringList> arguments(const QList<Member> &members)
{
    if (members.size() == 1)
        return members.first().arguments;
    QList<QStringList> singles;
    for (const Member &member : members)
        singles.append(member.arguments);
    return FFmpegCommand::grouped(singles);
}

// ffmpeg feeds the outputs of a run in step (always the one furthest behind), so the run's
// position is where each of them stands: each member shows it against its own length, full
// once its own output is complete. Each output is judged on its own figures.
QCoro::Task<std::optional<Verdicts>> execute(QList<Member> members, std::shared_ptr<ConversionJob> job,
                                             OutputFinisher &finisher, OutputFormat format, QUrl ffprobe,
                                             QPointer<QObject> owner, Tagging tagging)
{
    QList<std::pair<std::weak_ptr<ConversionItem>, double>> shown;
    for (const Member &member : std::as_const(members))
        shown.append({member.item, member.item->info()->duration.value_or(0)});
    // The length the run reached; in a shared run one position stands for all outputs, so only a
    // run of one knows its output's.
    const auto reached = std::make_shared<std::optional<double>>();
    ConversionJob::ProgressHandler applyProgress = [owner, shown, reached](double seconds,
                                                                           std::optional<double> speed) {
        *reached = seconds;
        if (!owner)
            return;
        for (const auto &[weakItem, duration] : shown)
            if (const Item target = weakItem.lock())
                showProgress(*target, seconds, duration, speed);
    };
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<void, FFmpegError>> running = job->run(std::move(applyProgress));
    const auto result = co_await running;
    if (!owner)
        co_return std::nullopt;

    Verdicts verdicts{
        result.has_value(),
        QList<std::optional<FFmpegError>>(members.size(), result ? std::nullopt : std::optional(result.error())),
        QList<std::optional<Loudness>>(members.size())};
    if (!result)
        co_return verdicts;
    // ffmpeg can end well and still leave nothing worth keeping. A part file's name is printed
    // among the statistics too (the sources' names were checked before they joined a run).
    const bool figuresTrusted = std::none_of(members.cbegin(), members.cend(),
                                             [](const Member &member) { return hasLineBreak(member.partPath); });
    for (qsizetype index = 0; index < members.size(); ++index) {
        const Member &member = members.at(index);
        if (!member.item->info())
            continue;
        QCoro::Task<std::expected<void, QString>> checking =
            finisher.verdict(figuresTrusted ? job->writtenStreams(int(index)) : std::nullopt, member.partPath, ffprobe,
                             format, *member.item->info(), members.size() == 1 ? *reached : std::nullopt);
        const std::expected<void, QString> verified = co_await checking;
        if (!owner)
            co_return std::nullopt;
        if (!verified) {
            verdicts.errors[index] = FFmpegError::failure(verified.error());
            continue;
        }
        if (!tagging.runner || !tagging.journal || tagging.mode == ReplayGainMode::off || !ReplayGain::carries(format))
            continue;
        std::optional<Loudness> measured = job->loudness(int(index));
        if (!measured) {
            // Asked for, the values are never left out silently.
            verdicts.errors[index] = FFmpegError::failure(
                QCoreApplication::translate("ConversionRun", "ffmpeg did not report the loudness it measured."));
            continue;
        }
        measured->seconds = member.item->info()->duration.value_or(0);
        if (tagging.mode == ReplayGainMode::album) {
            member.item->setLoudness(*measured);
            verdicts.albumTracks[index] = *measured;
            continue;
        }
        ReplayGainWriter writer(*tagging.runner, *tagging.journal, owner);
        QCoro::Task<std::expected<void, QString>> writing = writer.write(
            tagging.ffmpeg, member.partPath, member.outputPath, member.item->id().toString(QUuid::Id128).left(12),
            format, *measured, std::nullopt, [&](const std::shared_ptr<ConversionJob> &, const QString &copyPath) {
                if (tagging.copying)
                    tagging.copying(member, copyPath);
            });
        const std::expected<void, QString> written = co_await writing;
        if (!owner)
            co_return std::nullopt;
        if (!written)
            verdicts.errors[index] = FFmpegError::failure(written.error());
        else
            member.item->setLoudness(*measured);
    }
    co_return verdicts;
}

Outcome settle(const Ended &member, bool alone, bool stopped, bool mayWait)
{
    // Not its fault: it starts once a running conversion gives its descriptors back. With nothing
    // running, nothing would.
    if (member.error && member.error->is(FFmpegError::tooManyOpenFiles) && mayWait && !stopped && !member.removed)
        return {Outcome::heldBack, std::nullopt};
    if (alone) // one removed while its output was checked is cancelled
        return {Outcome::finished, !member.error && member.removed ? FFmpegError::cancellation() : member.error};
    if (member.removed)
        return {Outcome::finished, FFmpegError::cancellation()};
    if (!member.error)
        return {Outcome::finished, std::nullopt};
    if (member.sourceChange) // a run of its own would fail too
        return {Outcome::finished, member.sourceChange};
    if (stopped) // cancelled, as in a run of its own
        return {Outcome::finished, FFmpegError::cancellation()};
    // A run is cancelled during a batch only for a file that left the list: the others are not
    // to blame, and share a run again, so one removal costs one more start.
    if (member.error->is(FFmpegError::cancelled))
        return {Outcome::rejoins, std::nullopt};
    return {Outcome::backToWaiting, std::nullopt};
}

Settled settleAll(const QList<Member> &members, const Verdicts &verdicts, const ConversionJob &job, bool stopped,
                  const std::function<bool(const Item &)> &listed, const std::function<bool(const QUuid &)> &mayWait)
{
    Settled settled;
    for (qsizetype index = 0; index < members.size(); ++index) {
        const Item &item = members.at(index).item;
        const Ended ended{verdicts.errors.at(index), !listed(item),
                          verdicts.ranWell ? std::nullopt : job.sourceChange(int(index))};
        const Outcome outcome = settle(ended, members.size() == 1, stopped, mayWait(item->id()));
        if (outcome.kind == Outcome::heldBack)
            settled.heldBack.insert(item->id());
        if (outcome.kind == Outcome::finished)
            settled.finishing.append({index, outcome.error});
        else
            settled.waiting.append({index, outcome.kind == Outcome::backToWaiting});
    }
    return settled;
}

} // namespace ConversionRun
