// pelorin-cli: the conversion pipeline of the application, headless.
#include "CommandLine.h"

#include "media/MediaSummary.h"
#include "model/AppModel.h"
#include "platform/PlatformServices.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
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

QList<QUrl> urlsOf(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return urls;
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
        printLine(stdout, QStringList{format.rawValue(), format.displayName(), format.fileExtension(),
                                      presets.join(QLatin1Char(',')), rates.join(QLatin1Char(','))}
                              .join(QLatin1Char('\t')));
    }
    return 0;
}

// Runs the event loop until `done` holds, checking a few times a second.
void runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    if (!done())
        loop.exec();
}

bool ensureTools(const AppModel &model)
{
    if (model.tools())
        return true;
    printLine(stderr, QStringLiteral("pelorin-cli: ffmpeg and ffprobe were not found; install ffmpeg or pass --ffmpeg PATH"));
    return false;
}

int runProbe(const ConvertRequest &request)
{
    PrivatePreferences settings;
    settings.preferences.setCustomFFmpegPath(request.ffmpegPath);
    AppModel::Options options;
    options.preferences = &settings.preferences;
    options.platform = PlatformServices{};
    AppModel model(options);
    if (!ensureTools(model))
        return 1;
    model.add(urlsOf(request.paths));
    runUntil([&] { return model.isAnalysisIdle(); });

    bool allGood = true;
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

class ProgressLine
{
public:
    explicit ProgressLine(const AppModel &model) : m_model(model), m_enabled(::isatty(STDERR_FILENO)) {}

    void draw()
    {
        if (!m_enabled)
            return;
        double speed = 0;
        int converting = 0;
        for (const AppModel::Item &item : m_model.items())
            if (item->status().is(ConversionStatus::converting) && item->speed()) {
                speed += *item->speed();
                ++converting;
            }
        const QString line = QStringLiteral("\r%1%  %2/%3  %4")
                                 .arg(int(m_model.batchProgress() * 100), 3)
                                 .arg(m_model.batchFinishedCount())
                                 .arg(m_model.batch().size())
                                 .arg(converting ? QString::number(speed, 'f', 1) + QLatin1Char('x') : QString());
        std::fputs(line.toUtf8().constData(), stderr);
        std::fputs("\033[K", stderr);
        std::fflush(stderr);
        m_drawn = true;
    }
    void clear()
    {
        if (m_enabled && m_drawn)
            std::fputs("\r\033[K", stderr);
    }

private:
    const AppModel &m_model;
    bool m_enabled;
    bool m_drawn = false;
};

int runConvert(const ConvertRequest &request)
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

    bool interrupted = false;
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &model, [&] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        interrupted = true;
        model.stop();
    });

    bool anyFailed = false;
    QObject::connect(&model, &AppModel::itemFinished, &model, [&](const AppModel::Item &item) {
        const QString source = sourcePath(*item);
        switch (item->status().kind()) {
        case ConversionStatus::done:
            printLine(stdout, QStringLiteral("done\t") + source + QLatin1Char('\t') + item->outputURL()->toLocalFile());
            break;
        case ConversionStatus::cancelled:
            anyFailed = true;
            printLine(stdout, QStringLiteral("cancelled\t") + source);
            break;
        default:
            anyFailed = true;
            printLine(stdout, QStringLiteral("failed\t") + source + QLatin1Char('\t') + item->status().message());
            break;
        }
    });

    model.add(urlsOf(request.paths));
    runUntil([&] { return interrupted || model.isAnalysisIdle(); });
    if (interrupted)
        return kInterrupted;

    // Files given directly that could not be analysed have their outcome already.
    for (const AppModel::Item &item : model.items())
        if (item->status().is(ConversionStatus::failed)) {
            anyFailed = true;
            printLine(stdout, QStringLiteral("failed\t") + sourcePath(*item) + QLatin1Char('\t') + item->status().message());
        }
    if (model.items().isEmpty()) {
        printLine(stderr, QStringLiteral("pelorin-cli: no audio or video files found"));
        return 1;
    }

    ProgressLine progress(model);
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, &model, [&] { progress.draw(); });
    redraw.start(200);
    model.start();
    runUntil([&] { return !model.isConverting() && model.runningJobs() == 0; });
    redraw.stop();
    progress.clear();

    // Items a stop sent back before they started have no outcome of their own.
    for (const AppModel::Item &item : model.batch())
        if (item->status().is(ConversionStatus::ready)) {
            anyFailed = true;
            printLine(stdout, QStringLiteral("cancelled\t") + sourcePath(*item));
        }
    if (interrupted)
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
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fputs(CommandLine::usage().toUtf8().constData(), stderr);
        return kUsageError;
    }
    const QString command = arguments.takeFirst();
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

    const auto request = command == QLatin1String("probe")     ? CommandLine::parseProbe(arguments)
                       : command == QLatin1String("convert") ? CommandLine::parseConvert(arguments)
                                                             : std::unexpected(UsageError{
                                                                   QStringLiteral("unknown command %1").arg(command)});
    if (!request) {
        printLine(stderr, QStringLiteral("pelorin-cli: ") + request.error().message);
        std::fputs(CommandLine::usage().toUtf8().constData(), stderr);
        return kUsageError;
    }
    return command == QLatin1String("probe") ? runProbe(*request) : runConvert(*request);
}
