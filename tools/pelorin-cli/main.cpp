// pelorin-cli: the conversion pipeline of the application, headless.
#include "CommandLine.h"
#include "PathListReader.h"
#include "StatusLine.h"

#include "base/SystemError.h"

#include "ffmpeg/FFmpegLocator.h"
#include "media/AnalysisHelpers.h"
#include "media/Loudness.h"
#include "media/MediaScanner.h"
#include "media/MediaSummary.h"
#include "media/ProbeCache.h"
#include "media/RawPath.h"
#include "model/AppModel.h"
#include "model/ShardSelection.h"
#include "platform/PlatformServices.h"
#include "process/ChildProcess.h"
#include "process/ProcessRunner.h"
#include "process/WaitFor.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kUsageError = 2;
constexpr int kInterrupted = 130;

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void printLine(FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// A track of an album file is the file with the track's number: "album.flac#03".
QString sourcePath(const ConversionItem &item)
{
    const QString path = item.url().toLocalFile();
    return item.url().hasFragment() ? path + QLatin1Char('#') + item.url().fragment() : path;
}

// A path the user gave, by its bytes: a name that is not valid UTF-8 must still be found.
struct GivenPath
{
    QByteArray bytes; // absolute
    QString display; // replacement characters where the bytes are not UTF-8
};

GivenPath givenPath(QByteArray bytes)
{
    if (RawPath::isReadable(bytes))
        bytes = QFile::encodeName(QFileInfo(QFile::decodeName(bytes)).absoluteFilePath());
    else if (!bytes.startsWith('/'))
        bytes = QFile::encodeName(QDir::currentPath()) + '/' + bytes;
    return {bytes, QFile::decodeName(bytes)};
}

QList<GivenPath> givenPaths(const ConvertRequest &request, const QList<QByteArray> &rawArguments)
{
    QList<GivenPath> paths;
    for (const qsizetype index : request.pathIndexes)
        paths.append(givenPath(rawArguments.at(index)));
    return paths;
}

// Why a given path cannot be converted before anything looks inside it: it cannot be looked
// at, or it is a file whose name says it is no media (a playlist is named by the scan instead).
std::optional<QString> unusableReason(const GivenPath &path)
{
    struct stat info;
    if (::stat(path.bytes.constData(), &info) != 0) {
        const int error = errno;
        // The usual case in the same words on every system, whatever its language.
        if (error == ENOENT || error == ENOTDIR)
            return QStringLiteral("No such file or directory");
        return Posix::systemError(error);
    }
    if (S_ISDIR(info.st_mode) || MediaScanner::isMediaFile(path.display) || MediaScanner::isPlaylist(path.display))
        return std::nullopt;
    return QStringLiteral("not an audio or video file");
}

// The given paths worth scanning; each of the others gets its line through `fail` at once.
QList<GivenPath> usablePaths(const QList<GivenPath> &paths,
                             const std::function<void(const GivenPath &, const QString &)> &fail)
{
    QList<GivenPath> usable;
    for (const GivenPath &path : paths) {
        if (const auto reason = unusableReason(path))
            fail(path, *reason);
        else
            usable << path;
    }
    return usable;
}

QList<QUrl> urlsOf(const QList<GivenPath> &paths)
{
    QList<QUrl> urls;
    for (const GivenPath &path : paths)
        urls << RawPath::toUrl(path.bytes);
    return urls;
}

// A --ffmpeg location must hold the tools: falling back to another ffmpeg would run one
// the user did not ask for.
std::optional<UsageError> customToolsProblem(const QString &customPath)
{
    if (customPath.isEmpty())
        return std::nullopt;
    const QString folder = FFmpegLocator::customFolder(customPath);
    if (QFileInfo::exists(customPath) && FFmpegLocator::toolsIn(folder))
        return std::nullopt;
    const QDir dir(folder);
    const QString ffmpeg = dir.filePath(QStringLiteral("ffmpeg"));
    const QString ffprobe = dir.filePath(QStringLiteral("ffprobe"));
    const QString message = QStringLiteral("--ffmpeg %1: no ffmpeg and ffprobe there (looked for %2 and %3)");
    return UsageError{message.arg(customPath, ffmpeg, ffprobe)};
}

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

// Runs the event loop until `done` holds, looking again whenever the model reports a change
// or a signal arrives.
void waitFor(const AppModel &model, const QSocketNotifier &interrupt, const std::function<bool()> &done)
{
    ::waitFor(done, [&](QEventLoop &loop, const auto &check) {
        QObject::connect(&model, &AppModel::analysisIdleChanged, &loop, check);
        QObject::connect(&model, &AppModel::activityChanged, &loop, check);
        QObject::connect(&model, &AppModel::isConvertingChanged, &loop, check);
        QObject::connect(&model, &AppModel::batchEnded, &loop, check);
        QObject::connect(&interrupt, &QSocketNotifier::activated, &loop, check);
    });
}

// Preferences that live only as long as the program: the application's own are never touched.
struct PrivatePreferences
{
    QTemporaryDir folder;
    std::unique_ptr<QSettings> store = SettingsFile::open(folder.filePath(QStringLiteral("cli.json")));
    Preferences preferences{store.get()};
};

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
        printLine(stdout,
                  QStringList{format.rawValue(), format.displayName(), format.fileExtension(),
                              presets.join(QLatin1Char(',')), rates.join(QLatin1Char(','))}
                      .join(QLatin1Char('\t')));
    }
    return 0;
}

bool ensureTools(const AppModel &model)
{
    if (model.tools())
        return true;
    printLine(stderr,
              QStringLiteral("pelorin-cli: ffmpeg and ffprobe were not found; install ffmpeg or pass --ffmpeg PATH"));
    return false;
}

// SIGINT, SIGTERM and SIGHUP, taken in through the event loop.
class Interruption
{
public:
    Interruption()
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] {
            char byte;
            [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
            m_happened = true;
        });
    }

    const QSocketNotifier &notifier() const { return m_notifier; }
    bool happened() const { return m_happened; }

private:
    QSocketNotifier m_notifier{signalPipe[0], QSocketNotifier::Read};
    bool m_happened = false;
};

int runProbe(const ConvertRequest &request, const QList<GivenPath> &paths, const Interruption &interruption)
{
    PrivatePreferences settings;
    settings.preferences.setCustomFFmpegPath(request.ffmpegPath);
    AppModel::Options options;
    options.preferences = &settings.preferences;
    options.analysisCacheDirectory = ProbeCache::defaultFolder();
    options.analysisHelper = AnalysisHelpers::locate();
    options.platform = PlatformServices{};
    options.readsToolDetails = false; // nothing is converted
    AppModel model(options);
    if (!ensureTools(model))
        return 1;

    bool allGood = true;
    const QList<GivenPath> present = usablePaths(paths, [&](const GivenPath &path, const QString &reason) {
        allGood = false;
        printLine(stdout, path.display + QStringLiteral("\terror: ") + reason);
    });
    QObject::connect(&model, &AppModel::itemDropped, &model, [&](const QUrl &url, const QString &reason, bool missed) {
        allGood = allGood && !missed;
        printLine(stderr, QStringLiteral("skipped: ") + url.toLocalFile() + QStringLiteral(": ") + reason);
    });
    model.add(urlsOf(present));
    waitFor(model, interruption.notifier(), [&] { return interruption.happened() || model.isAnalysisIdle(); });
    if (interruption.happened())
        return kInterrupted;

    for (const AppModel::Item &item : model.items()) {
        if (item->info()) {
            QString line = sourcePath(*item) + QLatin1Char('\t') + summary(*item->info());
            // A track also says what its cue sheet calls it.
            if (const std::optional<AlbumTrack> &track = item->info()->albumTrack)
                line += QLatin1Char('\t')
                    + (track->performer.isEmpty() ? track->title
                                                  : track->performer + QStringLiteral(" - ") + track->title);
            printLine(stdout, line);
        } else {
            allGood = false;
            printLine(stdout, sourcePath(*item) + QStringLiteral("\terror: ") + item->status().message());
        }
    }
    return allGood ? 0 : 1;
}

// One line per outcome: tab-separated fields, or with --json one JSON object.
class OutcomePrinter
{
public:
    explicit OutcomePrinter(bool json)
        : m_json(json)
    {}

    // The status, the source, then the output or the message; `seconds` only when not negative,
    // and the loudness measured last, when it was.
    QString line(const QString &status, const QString &source, const QString &detail = {}, double seconds = -1,
                 const std::optional<Loudness> &loudness = std::nullopt) const
    {
        if (!m_json) {
            QStringList fields{status, source};
            if (!detail.isEmpty() || status != QLatin1String("cancelled"))
                fields << detail;
            if (loudness)
                fields << loudness->description();
            return fields.join(QLatin1Char('\t'));
        }
        QJsonObject object{{QStringLiteral("status"), status}, {QStringLiteral("source"), source}};
        const bool failure = status == QLatin1String("failed");
        if (!detail.isEmpty())
            object.insert(failure ? QStringLiteral("message") : QStringLiteral("output"), detail);
        if (seconds >= 0)
            object.insert(QStringLiteral("seconds"), std::round(seconds * 1000) / 1000);
        if (loudness)
            object.insert(
                QStringLiteral("loudness"),
                QJsonObject{{QStringLiteral("integrated"), loudness->integrated},
                            {QStringLiteral("truePeak"),
                             std::isfinite(loudness->truePeak) ? QJsonValue(loudness->truePeak) : QJsonValue()}});
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

private:
    bool m_json;
};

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
    preferences.setHardwareAcceleration(request.hardwareAcceleration);
    preferences.setPreserveFolderStructure(request.preserveFolders);
    preferences.setPlaySoundWhenDone(false);
    preferences.setCustomFFmpegPath(request.ffmpegPath);
    preferences.setKeepSourceDates(request.keepDates);
    preferences.setSkipAlreadyConverted(request.skipExisting);
    preferences.setCopyCompanionFiles(request.companions);
    preferences.setNamePattern(request.namePattern);
    preferences.setUnsafeCharacters(request.unsafeCharacters);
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
    if (!ensureTools(model))
        return 1;

    QObject::connect(&interruption.notifier(), &QSocketNotifier::activated, &model, [&model] { model.stop(); });

    StatusLine status(model, !request.quiet && ::isatty(STDERR_FILENO));
    QObject::connect(&model, &AppModel::itemChanged, &status, &StatusLine::update);
    QObject::connect(&model, &AppModel::batchChanged, &status, &StatusLine::update);
    QObject::connect(&model, &AppModel::activityChanged, &status, &StatusLine::update);
    const auto report = [&status](FILE *stream, const QString &line) {
        status.clear();
        printLine(stream, line);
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
            report(stdout, outcome.line(QStringLiteral("failed"), sourcePath(*item), item->status().message()));
        }
    });

    QObject::connect(&model, &AppModel::itemFinished, &status, [&](const AppModel::Item &item) {
        if (reported.contains(item->id()))
            return;
        reported.insert(item->id());
        const QString source = sourcePath(*item);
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

    const QList<GivenPath> present = usablePaths(paths, [&](const GivenPath &path, const QString &reason) {
        anyFailed = true;
        printLine(stdout, outcome.line(QStringLiteral("failed"), path.display, reason));
    });
    model.add(urlsOf(present));
    // The batch starts with the first analysed file and the others join it as their analyses
    // end; the model launches them in list order, so equal output names are still numbered in
    // the order the files were given.
    waitFor(model, interruption.notifier(), [&] {
        return interruption.happened() || model.isAnalysisIdle() || model.count(ConversionStatus::ready) > 0;
    });
    if (!interruption.happened() && model.isAnalysisIdle() && model.items().isEmpty()) {
        // A shard that got none of the files has nothing to do, and that is no failure.
        if (shard && !anyFailed && !anyMissed && !present.isEmpty())
            return 0;
        if (!anyFailed && !anyMissed)
            printLine(stderr, QStringLiteral("pelorin-cli: no audio or video files found"));
        return 1;
    }

    if (!interruption.happened()) {
        // Launching waits in the model until the encoders of the tools are known.
        model.start();
        waitFor(model, interruption.notifier(), [&] { return !model.isConverting() && model.runningJobs() == 0; });
    }
    status.clear();

    // Files a stop sent back, or stopped before they were analysed, have no outcome of their own.
    for (const AppModel::Item &item : model.items()) {
        const ConversionStatus::Kind kind = item->status().kind();
        const bool unfinished =
            kind == ConversionStatus::probing || kind == ConversionStatus::ready || kind == ConversionStatus::waiting;
        if (unfinished && !reported.contains(item->id())) {
            anyFailed = true;
            printLine(stdout, outcome.line(QStringLiteral("cancelled"), sourcePath(*item)));
        }
    }
    if (interruption.happened())
        return kInterrupted;
    return anyFailed || anyMissed ? 1 : 0;
}

int usageError(const UsageError &error)
{
    printLine(stderr, QStringLiteral("pelorin-cli: ") + error.message);
    std::fputs(CommandLine::usage().toUtf8().constData(), stderr);
    return kUsageError;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pelorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        printLine(
            stderr,
            QStringLiteral("pelorin-cli: could not prepare for interruptions: %1").arg(Posix::systemError(errno)));
        return 1;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    // Closing the terminal is a stop like any other: part files go, nothing is left behind.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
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
        printLine(stdout, QStringLiteral("pelorin-cli ") + QCoreApplication::applicationVersion());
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
        if (const auto problem = customToolsProblem(request->ffmpegPath))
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
            return kInterrupted;
        if (list.error())
            return failure(*list.error());
        for (const QByteArray &entry : list.entries())
            paths += givenPath(entry);
    }
    const int status = command == QLatin1String("probe") ? runProbe(*request, paths, interruption)
                                                         : runConvert(*request, paths, shard, interruption);
    // The model is gone, but helpers it started may still run (`probe` ends once the files are
    // analysed, while the encoders of the tools may still be tested): they are stopped, and the
    // coroutines awaiting them end before the program does.
    ProcessRunner::endAll(std::chrono::seconds(5));
    return status;
}
