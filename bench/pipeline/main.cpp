// Prints, for files pelorin-cli would convert to MP3 at the default preset, the very ffmpeg
// argument list it builds (same preferences, same analysis, same encoder profile), so that
// GNU parallel can run the identical work. See run.sh.
//
//   pelorin-bench-pipeline commands FFPROBE FFMPEG OUTPUT_FOLDER FILE...
//       one shell line per file: ffprobe FILE, ffmpeg with the list, then ffprobe of the
//       output (the check pelorin-cli makes before calling a file done)
//   pelorin-bench-pipeline arguments FFPROBE OUTPUT_FILE FILE
//       the list for one file, one argument per line
#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/FFmpegCommand.h"
#include "media/MediaProbe.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The settings pelorin-cli derives from "-f mp3" over fresh preferences.
ConversionSettings cliSettings()
{
    QTemporaryDir folder;
    const auto store = SettingsFile::open(folder.filePath(QStringLiteral("bench.json")));
    Preferences preferences(store.get());
    preferences.setFormat(OutputFormat::mp3);
    preferences.setPresetID(OutputFormat(OutputFormat::mp3).defaultPresetID());
    return preferences.conversionSettings();
}

std::optional<QStringList> argumentsFor(const QString &file, const QString &output, const QString &ffprobe)
{
    QCoro::Task<std::expected<MediaInfo, ProbeFailure>> probing =
        MediaProbe::probe(QUrl::fromLocalFile(file), QUrl::fromLocalFile(ffprobe));
    const auto info = QCoro::waitFor(probing);
    if (!info) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(info.error().errorDescription()));
        return std::nullopt;
    }
    const auto arguments = FFmpegCommand::arguments(QUrl::fromLocalFile(file), QUrl::fromLocalFile(output), *info,
                                                    cliSettings(), EncoderProfile::platformDefault());
    if (!arguments) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(errorDescription(arguments.error())));
        return std::nullopt;
    }
    return *arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() >= 6 && args[1] == QLatin1String("commands")) {
        const QString &ffprobe = args[2];
        const QString &ffmpeg = args[3];
        for (const QString &file : args.mid(5)) {
            const QString output = QDir(args[4]).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".mp3"));
            const auto arguments = argumentsFor(QFileInfo(file).absoluteFilePath(), output, ffprobe);
            if (!arguments)
                return 1;
            QStringList line{shellQuoted(ffprobe)};
            for (const QString &argument : MediaProbe::arguments(QFileInfo(file).absoluteFilePath()))
                line << shellQuoted(argument);
            line << QStringLiteral("> /dev/null &&") << shellQuoted(ffmpeg);
            for (const QString &argument : *arguments)
                line << shellQuoted(argument);
            // pelorin-cli checks every finished output with one more ffprobe.
            line << QStringLiteral("&&") << shellQuoted(ffprobe);
            for (const QString &argument : MediaProbe::arguments(output))
                line << shellQuoted(argument);
            line << QStringLiteral("> /dev/null");
            out << line.join(QLatin1Char(' ')) << '\n';
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("arguments")) {
        const auto arguments = argumentsFor(QFileInfo(args[4]).absoluteFilePath(), args[3], args[2]);
        if (!arguments)
            return 1;
        for (const QString &argument : *arguments)
            out << argument << '\n';
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s commands FFPROBE FFMPEG OUTPUT_FOLDER FILE...\n"
                 "       %s arguments FFPROBE OUTPUT_FILE FILE\n",
                 argv[0], argv[0]);
    return 2;
}
