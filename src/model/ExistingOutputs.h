#pragma once

#include "media/MediaInfo.h"
#include "model/ConversionItem.h"
#include "model/LoudnessMeasurements.h"
#include "settings/OutputFormat.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class OutputDestination;
class ToolRunner;

// Which files of a batch were converted before, when the batch skips those: a file counts as
// converted only when an output at its plain name or one of its " (n)" names is a complete file
// of the target format (it can be analysed, holds what the format needs and lasts as long as
// the source, within a frame or two) and is at least as new as the source. Otherwise the file
// converts under the next free name, once: the next batch finds that output.
class ExistingOutputs : public QObject
{
    Q_OBJECT

public:
    using Item = std::shared_ptr<ConversionItem>;

    // Analyses of earlier outputs running at once.
    static constexpr int checksAtOnce = 4;

    // `checked` is called whenever a verdict arrives later than asked for.
    ExistingOutputs(ToolRunner &runner, const OutputDestination &outputs, std::chrono::milliseconds idleLimit,
                    std::function<void()> checked, QObject *parent = nullptr);

    bool isKnown(const ConversionItem &item) const { return m_verdicts.contains(item.id()); }
    // The earlier outputs that would make the item converted, in name order; which one is the
    // item's is settled at launch, in list order, as files of one name compete for them.
    QStringList converted(const ConversionItem &item) const { return m_verdicts.value(item.id()); }
    // Whether a waiting file needs its loudness measured: not when it will be skipped as
    // converted before (`skipsConverted`), which is not known before its verdict.
    LoudnessMeasurements::NeedOf measurementNeed(bool skipsConverted) const;
    // Gives verdicts on `items` that have none and are not being checked, in order: at once
    // for those without an earlier output, else by analysing, up to `checksAtOnce` at once.
    void check(const QList<Item> &items, OutputFormat format, const QUrl &ffprobe);
    // Forgets every verdict, for a new batch.
    void clear();

    // Files at the item's plain output name and at its numbered names, up to the first free
    // number, that are at least as new as the source (to the second) and no other source's.
    static QStringList candidates(const OutputDestination &outputs, const ConversionItem &item, OutputFormat format);
    // Whether an analysis of an earlier output shows a complete output of `source` in `format`.
    static bool matches(const MediaInfo &output, OutputFormat format, const MediaInfo &source);

private:
    QCoro::Task<> analyse(Item item, QStringList candidates, OutputFormat format, QUrl ffprobe);

    ToolRunner &m_runner;
    const OutputDestination &m_outputs;
    std::chrono::milliseconds m_idleLimit;
    std::function<void()> m_checked;
    QHash<QUuid, QStringList> m_verdicts;
    QSet<QUuid> m_running;
    // Bumped by clear(), so a check of an earlier batch gives no verdict to this one.
    int m_generation = 0;
};
