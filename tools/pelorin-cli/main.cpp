// pelorin-cli: the conversion pipeline of the application, headless.
#include "CommandLine.h"
#include "GivenPath.h"
#include "Interruption.h"
#include "OutcomePrinter.h"
#include "PathListReader.h"
#include "PrivatePreferences.h"
#include "ProbeCommand.h"
#include "StatusLine.h"
#include "ToolsCheck.h"

#include "media/AnalysisHelpers.h"
#include "media/ProbeCache.h"
#include "model/AppModel.h"
#include "model/ShardSelection.h"
#include "platform/PlatformServices.h"
#include "process/ChildProcess.h"
#include "process/ProcessRunner.h"
#include "process/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kUsageError = 2;

// An -o that names a file could hold no outputs: said before anything is converted.
std::optional<UsageError> outputFolderProblem(const std::optional<QString> &folder)
{
    if (!folder)
        return std::nullopt;
    const QFileInfo info(*folder);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    return UsageError{QStringLiteral("-o %1: %2 is not a folder").arg(*folder, info.absoluteFilePath())};
}

PlatformServices headlessServices()
{
    // Keep the computer awake during a batch; no badge, sound or attention for a terminal.
    PlatformServices services;
    services.activity = PlatformServices::desktop().activity;
    return services;
}

int runFormats()
{
    for (OutputFormat format : OutputFormat::allCases()) {
        QStringList presets;
        for (const QualityPreset &preset : format.presets())
            presets << preset.id + (preset.id == format.defaultPresetID() ? QStringLiteral("*") : QString());
        QStringList rates;
        for (AudioSampleRate rate : format.sampleRateOptions())
            rates << QString::number(rawValue(rate));
        OutcomePrinter::print(stdout,
                              QStringList{format.rawValue(), format.displayName(), format.fileExtension(),
                                          presets.join(QLatin1Char(',')), rates.join(QLatin1Char(','))}
                                  .join(QLatin1Char('\t')));
    }
    return 0;
}

int runConvert(const ConvertRequest &request, const QList<GivenPath> &paths, std::optional<ShardSelection> shard,
               const Interruption &interruption)
{
    PrivatePreferences settings;
    Preferences &preferences = settings.preferences;
    preferences.setFormat(request.format);
    preferences.setPresetID(request.presetID);
    preferences.setResolution(request.resolution);
    preferences.setSampleRate(request.sampleRate);
    preferences.setChannels(request.channels);
    preferences.setReplayGain(request.replayGain);
    preferences.setNormalization(request.normalization);
    preferences.setNormalizeAlbums(request.normalizeAlbums);
    preferences.setHardwareAcceleration(request.hardwareAcceleration);
    preferences.setPreserveFolderStructure(request.preserveFolders);
    preferences.setPlaySoundWhenDone(false);
    preferences.setCustomFFmpegPath(request.ffmpegPath);
    preferences.setKeepSourceDates(request.keepDates);
    preferences.setSkipAlreadyConverted(request.skipExisting);
    preferences.setCopyCompanionFiles(request.companions);
    preferences.setNamePattern(request.namePattern);
    preferences.setUnsafeCharacters(request.unsafeCharacters);
    preferences.setCueSheetEncoding(request.cueSheetEncoding);
    if (request.concurrency)
        preferences.setMaxConcurrentJobs(*request.concurrency);
    if (request.outputFolder) {
        preferences.setOutputLocation(OutputLocation::customFolder);
        preferences.setOutputFolderPath(QFileInfo(*request.outputFolder).absoluteFilePath());
    }

    AppModel::Options options;
    options.preferences = &preferences;
    options.analysisCacheDirectory = ProbeCache::defaultFolder();
    options.analysisHelper = AnalysisHelpers::locate();
    options.platform = headlessServices();
    options.shard = shard;
    options.readsToolDetails = request.format.isVideo();
    AppModel model(options);
    OutcomePrinter::printRecovered(model.recoveredOutputs());
    if (!ToolsCheck::found(model))
        return 1;

    QObject::connect(&interruption.notifier(), &QSocketNotifier::activated, &model, [&model] { model.stop(); });

    StatusLine status(model, !request.quiet && ::isatty(STDERR_FILENO));
    QObject::connect(&model, &AppModel::itemChanged, &status, &StatusLine::update);
    QObject::connect(&model, &AppModel::batchChanged, &status, &StatusLine::update);
    QObject::connect(&model, &AppModel::activityChanged, &status, &StatusLine::update);
    const auto report = [&status](FILE *stream, const QString &line) {
        status.clear();
        OutcomePrinter::print(stream, line);
        status.update();
    };

    const OutcomePrinter outcome(request.json);
    // When each conversion began, for the seconds it took.
    QElapsedTimer clock;
    clock.start();
    QHash<QUuid, qint64> startedAt;
    // Every file gets one line: a conversion's when it ends, and a file that could not be
    // analysed (or whose name cannot be read) its failure as soon as that is known, since the
    // batch may be running already.
    QSet<QUuid> reported;
    bool anyFailed = false;
    QObject::connect(&model, &AppModel::itemChanged, &status, [&](qsizetype row, ConversionItem::Fields fields) {
        if (!fields.testFlag(ConversionItem::Field::status) || row < 0 || row >= model.items().size())
            return;
        const AppModel::Item &item = model.items().at(row);
        if (item->status().is(ConversionStatus::converting))
            startedAt.insert(item->id(), clock.elapsed());
        if (item->status().is(ConversionStatus::failed) && !item->info() && !reported.contains(item->id())) {
            reported.insert(item->id());
            anyFailed = true;
            report(stdout,
                   outcome.line(QStringLiteral("failed"), OutcomePrinter::source(*item), item->status().message()));
        }
    });

    QObject::connect(&model, &AppModel::itemFinished, &status, [&](const AppModel::Item &item) {
        if (reported.contains(item->id()))
            return;
        reported.insert(item->id());
        const QString source = OutcomePrinter::source(*item);
        const auto started = startedAt.constFind(item->id());
        // Negative for a file that never started.
        const double seconds = started == startedAt.cend() ? -1 : (clock.elapsed() - *started) / 1000.0;
        switch (item->status().kind()) {
        case ConversionStatus::done:
            if (item->status().isAlreadyConverted())
                report(stdout, outcome.line(QStringLiteral("skipped"), source, item->outputURL()->toLocalFile()));
            else
                report(stdout,
                       outcome.line(QStringLiteral("done"), source, item->outputURL()->toLocalFile(), seconds,
                                    item->loudness()));
            break;
        case ConversionStatus::cancelled:
            anyFailed = true;
            report(stdout, outcome.line(QStringLiteral("cancelled"), source));
            break;
        default:
            anyFailed = true;
            report(stdout, outcome.line(QStringLiteral("failed"), source, item->status().message(), seconds));
            break;
        }
    });
    QObject::connect(&model, &AppModel::companionCopied, &status,
                     [&](const QString &source, const QString &destination) {
                         report(stdout, outcome.line(QStringLiteral("copied"), source, destination));
                     });
    QObject::connect(&model, &AppModel::batchNote, &status,
                     [&](const QString &message) { report(stderr, QStringLiteral("note: ") + message); });
    // Left out by the scan: what could not be read counts against the run, a playlist does not.
    bool anyMissed = false;
    QObject::connect(&model, &AppModel::itemDropped, &status, [&](const QUrl &url, const QString &reason, bool missed) {
        anyMissed = anyMissed || missed;
        report(stderr, QStringLiteral("skipped: ") + url.toLocalFile() + QStringLiteral(": ") + reason);
    });

    if (request.normalization != LoudnessTarget::off && request.format.isLossless())
        report(stderr,
               QStringLiteral("note: normalized %1 outputs are not bit-identical to their sources")
                   .arg(request.format.displayName()));
    const QList<GivenPath> present = usablePaths(paths, [&](const GivenPath &path, const QString &reason) {
        anyFailed = true;
        OutcomePrinter::print(stdout, outcome.line(QStringLiteral("failed"), path.display, reason));
    });
    model.add(urlsOf(present));
    // The batch starts with the first analysed file and the others join it as their analyses
    // end; the model launches them in list order, so equal output names are still numbered in
    // the order the files were given.
    interruption.waitFor(model, [&] {
        return interruption.happened() || model.isAnalysisIdle() || model.count(ConversionStatus::ready) > 0;
    });
    if (!interruption.happened() && model.isAnalysisIdle() && model.items().isEmpty()) {
        // A shard that got none of the files has nothing to do, and that is no failure.
        if (shard && !anyFailed && !anyMissed && !present.isEmpty())
            return 0;
        if (!anyFailed && !anyMissed)
            OutcomePrinter::print(stderr, QStringLiteral("pelorin-cli: no audio or video files found"));
        return 1;
    }

    if (!interruption.happened()) {
        // Launching waits in the model until the encoders of the tools are known.
        model.start();
        // A stop ends once what it cancelled has ended: conversions, and a companion's copy.
        interruption.waitFor(model,
                             [&] { return !model.isConverting() && model.runningJobs() == 0 && !model.isStopping(); });
    }
    status.clear();

    // Files a stop sent back, or stopped before they were analysed, have no outcome of their own.
    for (const AppModel::Item &item : model.items()) {
        const ConversionStatus::Kind kind = item->status().kind();
        const bool unfinished =
            kind == ConversionStatus::probing || kind == ConversionStatus::ready || kind == ConversionStatus::waiting;
        if (unfinished && !reported.contains(item->id())) {
            anyFailed = true;
            OutcomePrinter::print(stdout, outcome.line(QStringLiteral("cancelled"), OutcomePrinter::source(*item)));
        }
    }
    if (interruption.happened())
        return Interruption::exitStatus;
    return anyFailed || anyMissed ? 1 : 0;
}

int usageError(const UsageError &error)
{
    OutcomePrinter::print(stderr, QStringLiteral("pelorin-cli: ") + error.message);
    std::fputs(CommandLine::usage().toUtf8().constData(), stderr);
    return kUsageError;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pelorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));

    if (const auto problem = Interruption::prepare()) {
        OutcomePrinter::print(stderr,
                              QStringLiteral("pelorin-cli: could not prepare for interruptions: %1").arg(*problem));
        return 1;
    }
    // A reader that went away (the terminal closed under a pipe) must not kill the cleanup.
    std::signal(SIGPIPE, SIG_IGN);
    // A batch run from a terminal runs at the priority it was started with: full speed on a
    // server, `nice pelorin-cli …` when the user wants it lowered. Only the window lowers its
    // helpers, to stay smooth.
    ChildProcess::setLowersChildren(false);

    // The bytes as given: a path that is not valid UTF-8 must still be found.
    QList<QByteArray> rawArguments;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        rawArguments << QByteArray(argv[i]);
        arguments << QFile::decodeName(rawArguments.last());
    }
    if (arguments.isEmpty()) {
        std::fputs(CommandLine::usage().toUtf8().constData(), stderr);
        return kUsageError;
    }
    const QString command = arguments.takeFirst();
    rawArguments.removeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        std::fputs(CommandLine::usage().toUtf8().constData(), stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        OutcomePrinter::print(stdout, QStringLiteral("pelorin-cli ") + QCoreApplication::applicationVersion());
        return 0;
    }
    // After "--" every argument is a path, "--help" too.
    const qsizetype pathsOnly = arguments.indexOf(QStringLiteral("--"));
    if (arguments.first(pathsOnly < 0 ? arguments.size() : pathsOnly).contains(QStringLiteral("--help"))) {
        std::fputs(CommandLine::usage().toUtf8().constData(), stdout);
        return 0;
    }

    if (command == QLatin1String("formats"))
        return runFormats();

    auto request = command == QLatin1String("probe") ? CommandLine::parseProbe(arguments)
        : command == QLatin1String("convert")
        ? CommandLine::parseConvert(arguments)
        : std::unexpected(UsageError{QStringLiteral("unknown command %1").arg(command)});
    if (request) {
        if (const auto problem = ToolsCheck::customFolderProblem(request->ffmpegPath))
            request = std::unexpected(*problem);
        else if (const auto notFolder = outputFolderProblem(request->outputFolder))
            request = std::unexpected(*notFolder);
    }
    if (!request)
        return usageError(request.error());
    std::optional<ShardSelection> shard;
    if (request->shard) {
        const auto parsed = ShardSelection::parse(*request->shard);
        if (!parsed)
            return usageError(UsageError{QStringLiteral("--shard %1: %2").arg(*request->shard, parsed.error())});
        shard = *parsed;
    }
    QList<GivenPath> paths = givenPaths(*request, rawArguments);
    const Interruption interruption;
    if (request->filesFrom) {
        // Read through the event loop: a slow producer, or a named pipe nobody writes to yet,
        // must not keep a signal from ending the program.
        PathListReader list(*request->filesFrom, request->nulSeparated);
        const auto failure = [&](const QString &message) {
            return usageError(UsageError{QStringLiteral("--files-from %1: %2").arg(*request->filesFrom, message)});
        };
        if (const auto problem = list.open())
            return failure(*problem);
        ::waitFor([&] { return list.isFinished() || interruption.happened(); },
                  [&](QEventLoop &loop, const auto &check) {
                      QObject::connect(&list, &PathListReader::finished, &loop, check);
                      QObject::connect(&interruption.notifier(), &QSocketNotifier::activated, &loop, check);
                  });
        if (interruption.happened())
            return Interruption::exitStatus;
        if (list.error())
            return failure(*list.error());
        for (const QByteArray &entry : list.entries())
            paths += givenPath(entry);
    }
    const int status = command == QLatin1String("probe") ? ProbeCommand::run(*request, paths, interruption)
                                                         : runConvert(*request, paths, shard, interruption);
    // The model is gone, but helpers it started may still run (`probe` ends once the files are
    // analysed, while the encoders of the tools may still be tested): they are stopped, and the
    // coroutines awaiting them end before the program does.
    ProcessRunner::endAll(std::chrono::seconds(5));
    return status;
}
