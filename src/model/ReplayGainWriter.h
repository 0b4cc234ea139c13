#pragma once

#include "media/Loudness.h"
#include "settings/OutputFormat.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class ConversionJob;
class PartFileJournal;
class ToolRunner;

// Puts ReplayGain values into a finished part file before it takes its final name. A muxer
// writes its tags before the first sample, so ffmpeg copies the part file's streams as they
// are into a second part file with the tags added; that one, complete, then takes the first
// one's place. Both are journalled while they exist, so a crash leaves nothing behind that a
// later start does not delete, and the first part file stays as it was when the copy fails.
class ReplayGainWriter
{
    Q_DECLARE_TR_FUNCTIONS(ReplayGainWriter)

public:
    // `runner` and `journal` belong to `owner`: once it went away, a copy that ends touches neither.
    ReplayGainWriter(ToolRunner &runner, PartFileJournal &journal, QPointer<QObject> owner);

    // Told of the copy's run and of the second part file as the copy starts.
    using Started = std::function<void(const std::shared_ptr<ConversionJob> &, const QString &)>;

    // Nothing once `partPath` holds the values, or the message the item shows. `outputPath`
    // and `uniqueTag` name the second part file as the first was named.
    QCoro::Task<std::expected<void, QString>> write(QUrl ffmpeg, QString partPath, QString outputPath,
                                                    QString uniqueTag, OutputFormat format, Loudness track,
                                                    std::optional<Loudness> album, Started started = {});

private:
    ToolRunner &m_runner;
    PartFileJournal &m_journal;
    QPointer<QObject> m_owner;
};
