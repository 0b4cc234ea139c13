#include "model/OutputFinisher.h"

#include "media/OutputVerification.h"
#include "media/RawPath.h"
#include "model/OutputDestination.h"
#include "model/PartFileJournal.h"
#include "model/SourceDates.h"
#include "model/ToolRunner.h"

#include <QFile>
#include <QFileInfo>

OutputFinisher::OutputFinisher(ToolRunner &runner, PartFileJournal &journal, OutputDestination &outputs,
                               std::chrono::milliseconds checkIdleLimit)
    : m_runner(runner)
    , m_journal(journal)
    , m_outputs(outputs)
    , m_checkIdleLimit(checkIdleLimit)
{}

QCoro::Task<std::expected<void, QString>> OutputFinisher::verdict(std::optional<QList<WrittenStream>> written,
                                                                  QString partPath, QUrl ffprobe, OutputFormat format,
                                                                  MediaInfo source,
                                                                  std::optional<double> writtenSeconds)
{
    if (written) {
        // ffmpeg counted what it wrote into each stream: no second program needs to look, unless
        // the file is past what a header's 32-bit sizes hold (AIFF's wrap; WAV's would without
        // RF64), when only reading it tells whether its length survived.
        const auto judged =
            OutputVerification::judgeWritten(partPath, *written, OutputVerification::needs(format, source));
        if (!judged || QFileInfo(partPath).size() < OutputVerification::headerWrapSize)
            co_return judged;
    }
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<void, QString>> checking = m_runner.verify(
        QUrl::fromLocalFile(partPath), std::move(ffprobe), format, std::move(source), m_checkIdleLimit, writtenSeconds);
    co_return co_await checking;
}

// The part file takes the source's dates before its final name, so no output ever shows the
// time of its conversion. A file system that keeps no dates costs the dates, not the output.
OutputFinisher::Committed OutputFinisher::commit(const QUrl &source, const QString &partPath, const QString &outputPath,
                                                 bool keepDates)
{
    Committed committed{QString(), std::nullopt};
    if (keepDates) {
        if (const auto kept = SourceDates::copy(RawPath::of(source), QFile::encodeName(partPath)); !kept)
            committed.note = tr("The dates of %1 could not be kept: %2").arg(source.toLocalFile(), kept.error());
    }
    const auto moved = m_outputs.commit(source, partPath, outputPath);
    if (!moved) {
        committed.output = std::unexpected(moved.error().errorDescription());
        return committed;
    }
    // Renamed: the part file is gone.
    m_journal.remove(partPath);
    committed.output = *moved;
    return committed;
}

std::optional<QString> OutputFinisher::finish(ConversionItem &item, const QString &partPath, const QString &outputPath,
                                              const std::optional<FFmpegError> &error,
                                              const std::function<FailureDetails()> &details, bool keepDates)
{
    item.setSpeed(std::nullopt);
    std::optional<QString> failure;
    std::optional<QString> note;
    if (error) {
        // ffmpeg names the file it writes; the user knows only the output.
        failure = PartFileJournal::namingOutput(error->errorDescription(), partPath, outputPath);
    } else {
        Committed committed = commit(item.url(), partPath, outputPath, keepDates);
        note = std::move(committed.note);
        if (!committed.output)
            failure = committed.output.error();
        else
            item.setOutputURL(QUrl::fromLocalFile(*committed.output));
    }

    if (!failure) {
        item.setStatus(ConversionStatus::done);
        item.setProgress(1);
        const QFileInfo written(item.outputURL()->toLocalFile());
        item.setOutputSize(written.exists() ? std::optional<qint64>(written.size()) : std::nullopt);
        return note;
    }
    discardPartFile(partPath);
    item.setOutputURL(std::nullopt);
    if (error && error->is(FFmpegError::cancelled)) {
        item.setStatus(ConversionStatus::cancelled);
    } else {
        // The log's tail is made only for a failure: each file of a run would parse it again.
        item.setFailureDetails(details());
        item.setStatus(ConversionStatus::failure(*failure));
    }
    return note;
}

bool OutputFinisher::discardPartFile(const QString &partPath)
{
    if (partPath.isEmpty())
        return true;
    const bool gone = QFile::remove(partPath) || !QFileInfo::exists(partPath);
    if (gone)
        m_journal.remove(partPath);
    return gone;
}
