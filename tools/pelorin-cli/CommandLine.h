#pragma once

#include "settings/ConversionSettings.h"
#include "settings/CueSheetEncoding.h"
#include "settings/NamePattern.h"
#include "settings/OutputLocation.h"
#include "settings/UnsafeCharacters.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// What `pelorin-cli convert` and `probe` were asked to do, parsed and validated.
struct ConvertRequest
{
    OutputFormat format = OutputFormat::mp3;
    QString presetID; // validated against the format
    VideoResolution resolution = VideoResolution::original;
    AudioSampleRate sampleRate = AudioSampleRate::original;
    AudioChannels channels = AudioChannels::original;
    ReplayGainMode replayGain = ReplayGainMode::off;
    LoudnessTarget normalization = LoudnessTarget::off;
    bool normalizeAlbums = false; // one gain per source folder
    std::optional<QString> outputFolder;
    bool preserveFolders = true;
    std::optional<int> concurrency;
    bool hardwareAcceleration = true;
    QString ffmpegPath;
    bool quiet = false; // no live status line on a terminal
    bool keepDates = true;
    bool skipExisting = false;
    bool companions = true;
    QString namePattern = NamePattern::defaultPattern(); // checked
    UnsafeCharacters unsafeCharacters = UnsafeCharacters::automatic;
    QString cueSheetEncoding = CueSheetEncoding::automatic(); // an offered name
    std::optional<QString> shard; // "K/N", checked by the caller against the model's rules
    std::optional<QString> filesFrom; // "-" for standard input
    bool nulSeparated = false;
    bool json = false;
    QStringList paths;
    // Where each path stood in the parsed arguments, so its original bytes can be found.
    QList<qsizetype> pathIndexes;
};

struct UsageError
{
    QString message;
};

namespace CommandLine {

std::expected<ConvertRequest, UsageError> parseConvert(const QStringList &arguments);
std::expected<ConvertRequest, UsageError> parseProbe(const QStringList &arguments);
QString usage();

} // namespace CommandLine
