/*
 * Analyses the given files without converting them and prints what was found. It builds a model on
 * private preferences, stops if the tools are missing, hands over the usable paths and waits in
 * the event loop until analysis is idle or a signal arrives. Results are printed after that wait,
 * in the model's order, while unusable paths and files the scan drops are reported as they turn
 * up. Each kind of failure clears allGood, which decides the exit status.
 */
#include "ProbeCommand.h"

#include "CommandLine.h"
#include "Interruption.h"
#include "OutcomePrinter.h"
#include "PrivatePreferences.h"
#include "ToolsCheck.h"

#include "media/AnalysisHelpers.h"
#include "media/MediaSummary.h"
#include "media/ProbeCache.h"
#include "model/AppModel.h"
#include "platform/PlatformServices.h"

int ProbeCommand::run(const ConvertRequest &request, const QList<GivenPath> &paths, const Interruption &interruption)
{
    // Declared before the model so that it is destroyed after it: the options carry a pointer to
    // these preferences.
    PrivatePreferences settings;
    settings.preferences.setCustomFFmpegPath(request.ffmpegPath);
    settings.preferences.setCueSheetEncoding(request.cueSheetEncoding);
    AppModel::Options options;
    options.preferences = &settings.preferences;
    options.analysisCacheDirectory = ProbeCache::defaultFolder();
    options.analysisHelper = AnalysisHelpers::locate();
    options.platform = PlatformServices{};
    options.readsToolDetails = false; // nothing is converted
    AppModel model(options);
    OutcomePrinter::printRecovered(model.recoveredOutputs());
    if (!ToolsCheck::found(model))
        return 1;

    bool allGood = true;
    const QList<GivenPath> present = usablePaths(paths, [&](const GivenPath &path, const QString &reason) {
        allGood = false;
        OutcomePrinter::print(stdout, path.display + QStringLiteral("\terror: ") + reason);
    });
    // Connected before add(), so that no dropped file goes unreported. One with `missed` false is
    // still printed but leaves the exit status alone.
    QObject::connect(&model, &AppModel::itemDropped, &model, [&](const QUrl &url, const QString &reason, bool missed) {
        allGood = allGood && !missed;
        OutcomePrinter::print(stderr, QStringLiteral("skipped: ") + url.toLocalFile() + QStringLiteral(": ") + reason);
    });
    model.add(urlsOf(present));
    interruption.waitFor(model, [&] { return interruption.happened() || model.isAnalysisIdle(); });
    // Checked before the results, so an interrupted run prints none of them, even if analysis
    // ended at the same moment.
    if (interruption.happened())
        return Interruption::exitStatus;

    for (const AppModel::Item &item : model.items()) {
        const QString source = OutcomePrinter::source(*item);
        // An item without info has failed its analysis, and its status holds the message.
        if (item->info()) {
            QString line = source + QLatin1Char('\t') + summary(*item->info());
            // A track also says what its cue sheet calls it.
            if (const std::optional<AlbumTrack> &track = item->info()->albumTrack)
                line += QLatin1Char('\t')
                    + (track->performer.isEmpty() ? track->title
                                                  : track->performer + QStringLiteral(" - ") + track->title);
            OutcomePrinter::print(stdout, line);
        } else {
            allGood = false;
            OutcomePrinter::print(stdout, source + QStringLiteral("\terror: ") + item->status().message());
        }
    }
    return allGood ? 0 : 1;
}
