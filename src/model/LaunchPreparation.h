#pragma once

#include "ffmpeg/EncoderProfile.h"
#include "model/ConversionRun.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CompanionFiles;
class ConversionItem;
class ExistingOutputs;
class ItemList;
class LoudnessMeasurements;
class QUrl;
class OutputDestination;
struct ConversionSettings;

// What an item's turn to launch comes to: the output name it claims and its argument list, or
// its outcome at once, as a file converted before (when the batch skips those, an earlier
// output `ExistingOutputs` found, which no file launched before took) or one that cannot start.
class LaunchPreparation
{
public:
    using Item = std::shared_ptr<ConversionItem>;

    LaunchPreparation(OutputDestination &outputs, ExistingOutputs &existing, CompanionFiles &companions,
                      LoudnessMeasurements &measurements, EncoderProfile encoderProfile);

    // Whether a file was converted before is known before it takes a name: when the batch skips
    // those and `next` has no verdict yet, the waiting files are checked, a few at once ahead of
    // the launches, and each verdict launches again. True when `next` may launch now.
    bool isChecked(const Item &next, const ItemList &list, const ConversionSettings &settings, const QUrl &ffprobe);
    // A file of the group still being checked joins a later run.
    void dropUnchecked(QList<Item> &group, const ConversionSettings &settings) const;
    // None: the item has its status now and is finished, to be reported like any other outcome.
    std::optional<ConversionRun::Member> prepare(const Item &item, const ConversionSettings &settings);

    struct Run
    {
        QList<ConversionRun::Member> members;
        QStringList arguments;
        // Files prepared with the others whose argument lists did not merge: their names are
        // released, and each gets a run of its own.
        QList<Item> alone;
    };
    // One run of those of `items` that can start; `finished` is told of each of the others.
    // None when none can.
    std::optional<Run> prepareRun(const QList<Item> &items, const ConversionSettings &settings,
                                  const std::function<void(const Item &)> &finished);

private:
    bool skipAlreadyConverted(const Item &item, const ConversionSettings &settings);

    OutputDestination &m_outputs;
    ExistingOutputs &m_existing;
    CompanionFiles &m_companions;
    LoudnessMeasurements &m_measurements;
    EncoderProfile m_encoderProfile;
};
