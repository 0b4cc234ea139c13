// pelorin-cli: the conversion pipeline of the application, headless.
#include "CommandLine.h"
#include "StatusLine.h"

#include "ffmpeg/FFmpegLocator.h"
#include "media/MediaSummary.h"
#include "media/RawPath.h"
#include "model/AppModel.h"
#include "platform/PlatformServices.h"
#include "process/ChildProcess.h"
#include "process/WaitFor.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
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

QString sourcePath(const ConversionItem &item)
{
    return item.url().toLocalFile();
}

// A path the user gave, by its bytes: a name that is not valid UTF-8 must still be found.
struct GivenPath
{
    QByteArray bytes; // absolute
    QString display; // replacement characters where the bytes are not UTF-8
};

QList<GivenPath> givenPaths(const ConvertRequest &request, const QList<QByteArray> &rawArguments)
{
    const QByteArray currentFolder = QFile::encodeName(QDir::currentPath());
    QList<GivenPath> paths;
    for (const qsizetype index : request.pathIndexes) {
        QByteArray bytes = rawArguments.at(index);
        if (RawPath::isReadable(bytes))
            bytes = QFile::encodeName(QFileInfo(QFile::decodeName(bytes)).absoluteFilePath());
        else if (!bytes.startsWith('/'))
            bytes = currentFolder + '/' + bytes;
        paths.append({bytes, QFile::decodeName(bytes)});
    }
    return paths;
}

// Why a given path cannot be looked at, or nothing when it exists.
std::optional<QString> missingReason(const GivenPath &path)
{
    struct stat info;
    if (::stat(path.bytes.constData(), &info) == 0)
        return std::nullopt;
    const int error = errno;
    // The usual case in the same words on every system, whatever its language.
    if (error == ENOENT || error == ENOTDIR)
        return QStringLiteral("No such file or directory");
    return QString::fromLocal8Bit(std::strerror(error));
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

int runProbe(const ConvertRequest &request, const QList<GivenPath> &paths)
{
    PrivatePreferences settings;
    settings.preferences.setCustomFFmpegPath(request.ffmpegPath);
    AppModel::Options options;
    options.preferences = &settings.preferences;
    options.platform = PlatformServices{};
    AppModel model(options);
    if (!ensureTools(model))
        return 1;
    Interruption interruption;

    bool allGood = true;
    QList<GivenPath> present;
    for (const GivenPath &path : paths) {
        if (const auto reason = missingReason(path)) {
            allGood = false;
            printLine(stdout, path.display + QStringLiteral("\terror: ") + *reason);
        } else {
            present << path;
        }
    }
    QObject::connect(&model, &AppModel::itemDropped, &model, [](const QUrl &url, const QString &reason) {
        printLine(stderr, QStringLiteral("skipped: ") + url.toLocalFile() + QStringLiteral(": ") + reason);
    });
    model.add(urlsOf(present));
    waitFor(model, interruption.notifier(), [&] { return interruption.happened() || model.isAnalysisIdle(); });
    if (interruption.happened())
        return kInterrupted;

    for (const AppModel::Item &item : model.items()) {
        if (item->info()) {
            printLine(stdout, sourcePath(*item) + QLatin1Char('\t') + summary(*item->info()));
        } else {
            allGood = false;
            printLine(stdout, sourcePath(*item) + QStringLiteral("\terror: ") + item->status().message());
        }
    }
    return allGood ? 0 : 1;
}

int runConvert(const ConvertRequest &request, const QList<GivenPath> &paths)
{
    PrivatePreferences settings;
    Preferences &preferences = settings.preferences;
    preferences.setFormat(request.format);
    preferences.setPresetID(request.presetID);
    preferences.setResolution(request.resolution);
    preferences.setSampleRate(request.sampleRate);
    preferences.setChannels(request.channels);
    preferences.setHardwareAcceleration(request.hardwareAcceleration);
    preferences.setPreserveFolderStructure(request.preserveFolders);
    preferences.setPlaySoundWhenDone(false);
    preferences.setCustomFFmpegPath(request.ffmpegPath);
    if (request.concurrency)
        preferences.setMaxConcurrentJobs(*request.concurrency);
    if (request.outputFolder) {
        preferences.setOutputLocation(OutputLocation::customFolder);
        preferences.setOutputFolderPath(QFileInfo(*request.outputFolder).absoluteFilePath());
    }

    AppModel::Options options;
    options.preferences = &preferences;
    options.platform = headlessServices();
    AppModel model(options);
    if (!ensureTools(model))
        return 1;

    Interruption interruption;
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

    bool anyFailed = false;
    QObject::connect(&model, &AppModel::itemFinished, &status, [&](const AppModel::Item &item) {
        const QString source = sourcePath(*item);
        switch (item->status().kind()) {
        case ConversionStatus::done:
            report(stdout, QStringLiteral("done\t") + source + QLatin1Char('\t') + item->outputURL()->toLocalFile());
            break;
        case ConversionStatus::cancelled:
            anyFailed = true;
            report(stdout, QStringLiteral("cancelled\t") + source);
            break;
        default:
            anyFailed = true;
            report(stdout, QStringLiteral("failed\t") + source + QLatin1Char('\t') + item->status().message());
            break;
        }
    });
    QObject::connect(&model, &AppModel::itemDropped, &status, [&](const QUrl &url, const QString &reason) {
        report(stderr, QStringLiteral("skipped: ") + url.toLocalFile() + QStringLiteral(": ") + reason);
    });

    QList<GivenPath> present;
    for (const GivenPath &path : paths) {
        if (const auto reason = missingReason(path)) {
            anyFailed = true;
            printLine(stdout, QStringLiteral("failed\t") + path.display + QLatin1Char('\t') + *reason);
        } else {
            present << path;
        }
    }
    model.add(urlsOf(present));
    // The batch starts once every file is analysed: launching in list order while some are still
    // being analysed would let a later file claim a shared output name before an earlier one.
    waitFor(model, interruption.notifier(), [&] { return interruption.happened() || model.isAnalysisIdle(); });
    if (interruption.happened())
        return kInterrupted;

    // Files given directly that could not be analysed, and files whose names cannot be read,
    // have their outcome already.
    for (const AppModel::Item &item : model.items())
        if (item->status().is(ConversionStatus::failed)) {
            anyFailed = true;
            printLine(stdout,
                      QStringLiteral("failed\t") + sourcePath(*item) + QLatin1Char('\t') + item->status().message());
        }
    if (model.items().isEmpty()) {
        if (!anyFailed)
            printLine(stderr, QStringLiteral("pelorin-cli: no audio or video files found"));
        return 1;
    }

    // Launching waits in the model until the encoders of the tools are known.
    model.start();
    waitFor(model, interruption.notifier(), [&] { return !model.isConverting() && model.runningJobs() == 0; });
    status.clear();

    // Items a stop sent back before they started have no outcome of their own.
    for (const AppModel::Item &item : model.batch())
        if (item->status().is(ConversionStatus::ready)) {
            anyFailed = true;
            printLine(stdout, QStringLiteral("cancelled\t") + sourcePath(*item));
        }
    if (interruption.happened())
        return kInterrupted;
    return anyFailed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pelorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));

    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe);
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
    if (arguments.contains(QStringLiteral("--help"))) {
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
    }
    if (!request) {
        printLine(stderr, QStringLiteral("pelorin-cli: ") + request.error().message);
        std::fputs(CommandLine::usage().toUtf8().constData(), stderr);
        return kUsageError;
    }
    const QList<GivenPath> paths = givenPaths(*request, rawArguments);
    return command == QLatin1String("probe") ? runProbe(*request, paths) : runConvert(*request, paths);
}
