/*
 * Adds ReplayGain tags to a finished part file by having ffmpeg copy it to a second part file and
 * renaming that over the first. The copy's path is in the journal from before the job is made
 * until the copy is renamed or removed. The coroutine waits once, for the copy, and looks at the
 * owner right after that, before it uses the journal again.
 */
#include "model/ReplayGainWriter.h"

#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/ReplayGain.h"
#include "model/PartFileJournal.h"
#include "model/ToolRunner.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

ReplayGainWriter::ReplayGainWriter(ToolRunner &runner, PartFileJournal &journal, QPointer<QObject> owner)
    : m_runner(runner)
    , m_journal(journal)
    , m_owner(std::move(owner))
{}

// The parameters are taken by value because they are used after the co_await, when a caller's
// temporaries may be gone.
QCoro::Task<std::expected<void, QString>> ReplayGainWriter::write(QUrl ffmpeg, QString partPath, QString outputPath,
                                                                  QString uniqueTag, OutputFormat format,
                                                                  Loudness track, std::optional<Loudness> album,
                                                                  Started started)
{
    const QString taggedPath = PartFileJournal::partPathFor(outputPath, uniqueTag + QStringLiteral("-gain"));
    m_journal.add(taggedPath);
    const QStringList arguments =
        ReplayGain::remuxArguments(FFmpegCommand::pathArgument(QUrl::fromLocalFile(partPath)),
                                   FFmpegCommand::pathArgument(QUrl::fromLocalFile(taggedPath)), format,
                                   ReplayGain::tagArguments(format, track, album));
    const std::shared_ptr<ConversionJob> job = m_runner.conversion(std::move(ffmpeg), arguments, {partPath});
    if (started)
        started(job, taggedPath);
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<void, FFmpegError>> running = job->run([](double, std::optional<double>) {});
    const std::expected<void, FFmpegError> copied = co_await running;
    // Quitting deleted both part files with the journal's owner.
    if (!m_owner)
        co_return std::unexpected(FFmpegError::cancellation().errorDescription());

    // An entry whose file exists but could not be removed stays in the journal. A copy that ffmpeg
    // never created counts as removed.
    const auto discard = [&] {
        if (QFile::remove(taggedPath) || !QFileInfo::exists(taggedPath))
            m_journal.remove(taggedPath);
    };
    if (!copied) {
        discard();
        co_return std::unexpected(
            tr("The ReplayGain values could not be written: %1")
                .arg(PartFileJournal::namingOutput(copied.error().errorDescription(), taggedPath, outputPath)));
    }
    // Both names are this conversion's own part files: the complete copy replaces the first in
    // one step, so one of the two always holds the whole output.
    if (std::rename(QFile::encodeName(taggedPath).constData(), QFile::encodeName(partPath).constData()) != 0) {
        // The text of errno is taken before discard(), whose file calls could overwrite it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        co_return std::unexpected(tr("The ReplayGain values could not be written: %1").arg(reason));
    }
    // The rename already took this path away, so only its entry is left to drop.
    m_journal.remove(taggedPath);
    co_return {};
}
