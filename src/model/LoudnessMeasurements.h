#pragma once

#include "ffmpeg/ConversionJob.h"
#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/LoudnessNormalization.h"
#include "model/ConversionItem.h"
#include "settings/ConversionSettings.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class ItemList;
class ToolRunner;

// The first pass of loudness normalisation: each waiting file's source measured by a pass of
// its own that writes nothing, a few at once ahead of the launches, so a file launches with
// what its conversion's loudnorm needs. In album mode a file waits until every waiting file of
// its source folder is measured; the folder then gets one gain from their combined loudness,
// kept for the whole batch. Measurements are the batch's: a new batch measures again.
class LoudnessMeasurements : public QObject
{
    Q_OBJECT

public:
    using Item = std::shared_ptr<ConversionItem>;

    // `measured` is called whenever a measurement ends; `note` says what a batch should be told.
    LoudnessMeasurements(ToolRunner &runner, EncoderProfile profile, std::function<void()> measured,
                         std::function<void(const QString &)> note, QObject *parent = nullptr);
    // Running measurements are cancelled.
    ~LoudnessMeasurements() override;

    // Whether a file is to be measured: `no` for one that will be skipped as converted before,
    // `notYet` while that is not known.
    enum class Need { yes, no, notYet };
    using NeedOf = std::function<Need(const ConversionItem &)>;

    // True when `next` may launch now: nothing to measure, or its measurement (in album mode its
    // folder's) is known. Otherwise measures waiting files in list order, up to `atOnce` at once.
    bool isReady(const Item &next, const ItemList &list, const ConversionSettings &settings, const QUrl &ffmpeg,
                 int atOnce, const NeedOf &need);
    // A file of the group not ready yet joins a later run.
    void dropUnready(QList<Item> &group, const ItemList &list, const ConversionSettings &settings,
                     const NeedOf &need) const;
    // How the item's conversion normalises: nothing when the settings do not (or its source is
    // silent), the message it fails with when its source could not be measured.
    std::expected<std::optional<Normalization>, QString> normalization(const ConversionItem &item,
                                                                       const ConversionSettings &settings);
    // After a good conversion: what ffmpeg did, when it could not normalise linearly.
    std::optional<QString> outcomeNote(const ConversionItem &item, const ConversionJob &job, int output,
                                       const ConversionSettings &settings) const;

    void setPaused(bool paused);
    // Cancels the running measurements and forgets every result, for a stop or a new batch.
    void clear();
    // Quitting: cancels the running measurements and waits for them up to `deadline`.
    void cancelForTermination(QDeadlineTimer deadline);

    // The folder whose files form one album.
    static QString albumKey(const ConversionItem &item);

private:
    using Result = std::expected<SourceLoudness, QString>;

    bool isMeasured(const ConversionItem &item) const { return m_results.contains(item.id()); }
    bool albumReady(const ConversionItem &item, const ItemList &list, const NeedOf &need) const;
    void measureWaiting(const ItemList &list, const ConversionSettings &settings, const QUrl &ffmpeg, int atOnce,
                        const NeedOf &need);
    QCoro::Task<> measure(Item item, std::shared_ptr<ConversionJob> job);
    std::optional<double> albumGain(const QString &key, const ConversionSettings &settings);

    ToolRunner &m_runner;
    EncoderProfile m_profile;
    std::function<void()> m_measured;
    std::function<void(const QString &)> m_note;
    QHash<QUuid, Result> m_results;
    QHash<QUuid, std::shared_ptr<ConversionJob>> m_running;
    QHash<QUuid, QString> m_albumOf; // each measured file's album
    // Each album's gain once its files were measured, with the files it covers.
    QHash<QString, std::optional<double>> m_albumGains;
    bool m_paused = false;
    // Bumped by clear(), so a measurement of an earlier batch gives no result to this one.
    int m_generation = 0;
};
