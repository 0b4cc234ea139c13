#include "model/LaunchPreparation.h"

#include "model/CompanionFiles.h"
#include "model/ConversionItem.h"
#include "model/ExistingOutputs.h"
#include "model/ItemList.h"
#include "model/LoudnessMeasurements.h"
#include "model/OutputDestination.h"
#include "settings/ConversionSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

LaunchPreparation::LaunchPreparation(OutputDestination &outputs, ExistingOutputs &existing, CompanionFiles &companions,
                                     LoudnessMeasurements &measurements, EncoderProfile encoderProfile)
    : m_outputs(outputs)
    , m_existing(existing)
    , m_companions(companions)
    , m_measurements(measurements)
    , m_encoderProfile(std::move(encoderProfile))
{}

bool LaunchPreparation::isChecked(const Item &next, const ItemList &list, const ConversionSettings &settings,
                                  const QUrl &ffprobe)
{
    if (!settings.skipAlreadyConverted || m_existing.isKnown(*next))
        return true;
    QList<Item> waiting;
    for (const Item &item : list.items())
        if (item->status().is(ConversionStatus::waiting))
            waiting.append(item);
    m_existing.check(waiting, settings.format, ffprobe);
    return m_existing.isKnown(*next);
}

void LaunchPreparation::dropUnchecked(QList<Item> &group, const ConversionSettings &settings) const
{
    if (settings.skipAlreadyConverted)
        group.removeIf([this](const Item &item) { return !m_existing.isKnown(*item); });
}

// An earlier output that is this file's conversion, complete and as new as the source: the
// item is done with that file, and nothing is launched.
bool LaunchPreparation::skipAlreadyConverted(const Item &item, const ConversionSettings &settings)
{
    if (!settings.skipAlreadyConverted)
        return false;
    // The first that no file launched before this one took.
    std::optional<QString> existing;
    for (const QString &path : m_existing.converted(*item))
        if (!m_outputs.heldByAnother(path, item->url())) {
            existing = path;
            break;
        }
    if (!existing)
        return false;
    m_outputs.holdFor(*existing, item->url());
    item->setOutputURL(QUrl::fromLocalFile(*existing));
    item->setOutputSize(QFileInfo(*existing).size());
    item->setProgress(1);
    item->setStatus(ConversionStatus::alreadyConverted());
    // Its companions follow as a converted file's do (never over a file already there): the run
    // that made the output may have ended before it copied them, as a shard whose node died.
    if (settings.copyCompanionFiles && m_outputs.mirrorsFolders(*item))
        m_companions.noteConverted(item->url().toLocalFile(), *existing,
                                   item->cueTrack() ? item->cueTrack()->cueSheet : QUrl());
    return true;
}

std::optional<ConversionRun::Member> LaunchPreparation::prepare(const Item &item, const ConversionSettings &settings)
{
    // An item that cannot even start has its outcome now, reported like any other.
    const auto fail = [&](const QString &message) {
        item->setStatus(ConversionStatus::failure(message));
        return std::nullopt;
    };
    if (!item->info())
        return fail(QCoreApplication::translate("LaunchPreparation", "File not analyzed"));
    if (skipAlreadyConverted(item, settings))
        return std::nullopt;
    const std::expected<std::optional<Normalization>, QString> normalization =
        m_measurements.normalization(*item, settings);
    if (!normalization)
        return fail(normalization.error());
    std::expected<ConversionRun::Member, QString> member =
        ConversionRun::prepare(item, settings, m_outputs, m_encoderProfile, *normalization);
    if (!member)
        return fail(member.error());
    return std::move(*member);
}

std::optional<LaunchPreparation::Run> LaunchPreparation::prepareRun(const QList<Item> &items,
                                                                    const ConversionSettings &settings,
                                                                    const std::function<void(const Item &)> &finished)
{
    Run run;
    for (const Item &item : items) {
        if (std::optional<ConversionRun::Member> member = prepare(item, settings))
            run.members.append(std::move(*member));
        else
            finished(item);
    }
    if (run.members.isEmpty())
        return std::nullopt;
    if (std::optional<QStringList> arguments = ConversionRun::arguments(run.members)) {
        run.arguments = std::move(*arguments);
        return run;
    }
    // Lists that do not merge run one by one, the first now.
    for (const ConversionRun::Member &member : run.members.sliced(1)) {
        m_outputs.release(member.outputPath);
        run.alone.append(member.item);
    }
    run.members.resize(1);
    run.arguments = run.members.first().arguments;
    return run;
}
