#pragma once

#include "ffmpeg/FFmpegError.h"
#include "media/MediaInfo.h"
#include "media/WrittenStream.h"
#include "model/ConversionItem.h"
#include "settings/OutputFormat.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

class OutputDestination;
class PartFileJournal;
class ToolRunner;

// What becomes of a part file once its conversion ended: the verdict on what it holds, the
// source's dates, the move onto its final name, or its deletion. The journal forgets a part
// file only once it is really gone, so a later start deletes one that could not be deleted now.
class OutputFinisher
{
    Q_DECLARE_TR_FUNCTIONS(OutputFinisher)

public:
    OutputFinisher(ToolRunner &runner, PartFileJournal &journal, OutputDestination &outputs,
                   std::chrono::milliseconds checkIdleLimit);

    // Whether a finished part file holds what its item needs: judged from what ffmpeg counted
    // it wrote when it said (`written`), otherwise by analysing the file; a file large enough
    // for a header's 32-bit sizes to wrap is analysed as well. An analysed file must read as
    // long as `writtenSeconds`, the length ffmpeg reached, when known. The message the item
    // shows when not.
    QCoro::Task<std::expected<void, QString>> verdict(std::optional<QList<WrittenStream>> written, QString partPath,
                                                      QUrl ffprobe, OutputFormat format, MediaInfo source,
                                                      std::optional<double> writtenSeconds = std::nullopt);

    struct Committed
    {
        // The path the output has now, or the message the item shows.
        std::expected<QString, QString> output;
        // Set when the source's dates could not be kept: a note of the batch, not a failure.
        std::optional<QString> note;
    };
    // A good part file takes the source's dates (when `keepDates`), then its final name, or the
    // next free one when something took that meanwhile. Nothing is ever replaced.
    Committed commit(const QUrl &source, const QString &partPath, const QString &outputPath, bool keepDates);

    // Gives the item its outcome: done with its output committed, else its part file deleted
    // and cancelled, or failed with `error`'s message (or the commit's) and the run's
    // `details`, made only then. Returns a note of the batch when the source's dates could not
    // be kept.
    std::optional<QString> finish(ConversionItem &item, const QString &partPath, const QString &outputPath,
                                  const std::optional<FFmpegError> &error,
                                  const std::function<FailureDetails()> &details, bool keepDates);

    // Deletes a part file that holds no finished output. True when it is gone; one that stays
    // (its folder was made read-only meanwhile) stays in the journal too.
    bool discardPartFile(const QString &partPath);

private:
    ToolRunner &m_runner;
    PartFileJournal &m_journal;
    OutputDestination &m_outputs;
    std::chrono::milliseconds m_checkIdleLimit;
};
