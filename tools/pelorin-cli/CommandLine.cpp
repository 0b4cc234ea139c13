/*
 * Turns the words typed after a subcommand into a ConvertRequest, or into a UsageError carrying
 * the message to show. Both parsers walk the arguments once with an index that the value reader
 * moves forward, and stop at the first problem. Values that stand on their own are checked as they
 * are met. Rules that tie options together wait until the loop has ended, so options may come in
 * any order. Only text is examined here: whether a path or list file exists is not looked at.
 */
#include "CommandLine.h"

#include <QCoreApplication>

namespace {

// Feeds only the error text for a preset the format does not have, so the user sees the choices of
// that very format.
QStringList presetIDs(OutputFormat format)
{
    QStringList ids;
    for (const QualityPreset &preset : format.presets())
        ids << preset.id;
    return ids;
}

// Spells the valid resolutions from the enum's own raw values, so the error text follows the list
// when one is added.
QString joinedRaw(const QList<VideoResolution> &values)
{
    QStringList raw;
    for (VideoResolution value : values)
        raw << rawValue(value);
    return raw.join(QStringLiteral(", "));
}

// The three texts go into one arg call, which fills all places in a single pass. With chained
// calls, a typed value such as "%2" would itself be replaced by the next text.
UsageError invalid(const QString &option, const QString &value, const QString &valid)
{
    return {QStringLiteral("invalid value \"%1\" for %2 (valid: %3)").arg(value, option, valid)};
}

// Takes the value after an option, or fails when it is missing.
std::expected<QString, UsageError> valueOf(const QStringList &arguments, qsizetype &i)
{
    // Moves i onto the value, so the caller's ++i then steps past it: for "-j 4" at 0, i becomes 1
    // and the loop goes on at 2. The value is taken whatever it looks like, which is what lets
    // "--normalize -16" and "--files-from -" through. It also means that "-o -q" names a folder
    // "-q".
    if (i + 1 >= arguments.size())
        return std::unexpected(UsageError{QStringLiteral("option %1 needs a value").arg(arguments.at(i))});
    return arguments.at(++i);
}

// The encoding named after --cue-encoding, as the preferences store it.
std::expected<QString, UsageError> cueSheetEncoding(const QString &value)
{
    // What is returned is the name the lookup gives back, not the text typed.
    if (const std::optional<QString> name = CueSheetEncoding::fromName(value))
        return *name;
    QStringList names;
    for (const CueSheetEncoding::Choice &choice : CueSheetEncoding::offered())
        names << choice.name;
    return std::unexpected(invalid(QStringLiteral("--cue-encoding"), value, names.join(QStringLiteral(", "))));
}

void addPath(ConvertRequest &request, const QString &path, qsizetype index)
{
    // Paths and indexes grow together, so entry n of one belongs to entry n of the other. The
    // index is the path's position in the argument list given to the parser, options counted: in
    // "-f mp3 a.wav" the path has index 2.
    request.paths << path;
    request.pathIndexes << index;
}

void addPaths(ConvertRequest &request, const QStringList &arguments, qsizetype from)
{
    // Used after "--": the rest is taken as paths without a look at leading dashes, so a file
    // called "-q" can be named.
    for (qsizetype i = from; i < arguments.size(); ++i)
        addPath(request, arguments.at(i), i);
}

// "-16" (or "-16.0") for one of the offered targets, "off" for none; nothing for any other value.
std::optional<LoudnessTarget> loudnessTarget(const QString &value)
{
    if (value == QLatin1String("off"))
        return LoudnessTarget::off;
    bool ok = false;
    const double lufs = value.toDouble(&ok);
    // Zero is turned away before the search, so a target whose raw value is 0 cannot be chosen by
    // number; switching off has its own word.
    if (!ok || lufs == 0)
        return std::nullopt;
    // The comparison is exact: "-16.0" parses to the same double as -16 and matches, while "-16.5"
    // matches nothing and is refused rather than rounded to a neighbour.
    for (LoudnessTarget target : allLoudnessTargets())
        if (double(rawValue(target)) == lufs)
            return target;
    return std::nullopt;
}

// Normalising re-encodes the audio: a stream copy or a video format would not carry it out.
std::optional<UsageError> normalizationProblem(const ConvertRequest &request)
{
    // Must come before the early return below, which would otherwise let --normalize-album pass
    // silently when no target was given or the target was "off".
    if (request.normalizeAlbums && request.normalization == LoudnessTarget::off)
        return UsageError{QStringLiteral("--normalize-album goes with --normalize LUFS")};
    if (request.normalization == LoudnessTarget::off)
        return std::nullopt;
    // Reads the final preset, so the caller must have filled in the format's default first;
    // otherwise a default of "copy" would go unnoticed.
    if (request.presetID == QLatin1String("copy"))
        return UsageError{QStringLiteral("--normalize cannot go with -p copy: a stream copy keeps the audio as it is, "
                                         "and normalizing means encoding it")};
    if (request.format.isVideo())
        return UsageError{QStringLiteral("--normalize applies to audio formats; %1 is a video format")
                              .arg(request.format.rawValue())};
    return std::nullopt;
}

} // namespace

namespace CommandLine {

QString usage()
{
    // This text is written by hand and not derived from the parsers: an option or value added
    // below has to be added here too.
    return QStringLiteral(
        "Usage:\n"
        "  pelorin-cli formats\n"
        "  pelorin-cli probe [--cue-encoding NAME] [--ffmpeg PATH] PATH...\n"
        "  pelorin-cli convert -f FORMAT [-p PRESET] [--resolution original|p2160|p1440|p1080|p720|p480|p360]\n"
        "                      [--sample-rate 0|44100|48000|96000] [--channels original|stereo|mono]\n"
        "                      [-o DIR] [--keep-subfolders|--flat] [-j N] [--hardware|--software]\n"
        "                      [--keep-dates|--no-keep-dates] [--skip-existing|--no-skip-existing]\n"
        "                      [--companions|--no-companions] [--name PATTERN]\n"
        "                      [--replace-unsafe|--no-replace-unsafe] [--shard K/N] [--files-from FILE [-0]]\n"
        "                      [--replaygain track|album|off] [--normalize LUFS [--normalize-album]]\n"
        "                      [--cue-encoding NAME] [--json] [--ffmpeg PATH] [-q|--quiet] [PATH...]\n"
        "  pelorin-cli --help | --version\n"
        "\n"
        "PATH may be files or folders; folders are searched for audio and video files.\n"
        "ffmpeg writes each result under a new name; nothing is ever overwritten.\n"
        "On a terminal, convert shows its progress on standard error; --quiet leaves it out.\n"
        "--files-from reads more paths from FILE (- for standard input), one a line, or\n"
        "separated by NUL bytes with -0. --shard K/N converts only shard K of N: run all N,\n"
        "on one machine or many, for the tree one run would give. --json prints one JSON\n"
        "object per outcome. --skip-existing leaves out files whose output is already there\n"
        "and at least as new as the source. --name names outputs from their tags, such as\n"
        "'{albumartist}/{album}/{track:02} {title}' (fields: artist, albumartist, album, title,\n"
        "track, disc, year, genre, filename; a / makes folders); --replace-unsafe (the default\n"
        "with -o) replaces in those names what FAT, exFAT and Windows shares cannot store. --replaygain\n"
        "track measures each output's loudness while converting and writes its ReplayGain\n"
        "values (FLAC, Ogg, Opus, MP3, AIFF, WMA); album adds the values of each album (the files\n"
        "of one folder, the tracks of one cue sheet), written once all its files are converted.\n"
        "An album file with a cue sheet converts as its tracks; --cue-encoding reads sheets that\n"
        "are not UTF-8 in NAME (automatic: Windows-1252; ISO-8859-1, windows-1251, Shift_JIS...).\n"
        "--normalize LUFS brings each output to -14, -16, -18 or -23 LUFS (true peak at most\n"
        "-1 dBTP) with ffmpeg's two-pass loudnorm; with --normalize-album the files of each\n"
        "folder get one gain, keeping their relative levels. Audio formats only.\n");
}

// Shares the request type with convert but sets only the paths, the ffmpeg path and the cue sheet
// encoding; the other fields keep their defaults. When an option is repeated, the last value
// counts, while paths add up.
std::expected<ConvertRequest, UsageError> parseProbe(const QStringList &arguments)
{
    ConvertRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Only a "--" met where an option could stand ends the options. Directly after an option
        // that needs a value, it is taken as that value.
        if (argument == QLatin1String("--")) {
            addPaths(request, arguments, i + 1);
            break;
        }
        if (argument == QLatin1String("--ffmpeg") || argument == QLatin1String("--cue-encoding")) {
            const auto value = valueOf(arguments, i);
            if (!value)
                return std::unexpected(value.error());
            if (argument == QLatin1String("--ffmpeg")) {
                request.ffmpegPath = *value;
                continue;
            }
            const auto encoding = cueSheetEncoding(*value);
            if (!encoding)
                return std::unexpected(encoding.error());
            request.cueSheetEncoding = *encoding;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // A lone "-" has size 1 and so does not end here: it is kept as a path, as is an empty
            // argument.
            return std::unexpected(UsageError{QStringLiteral("unknown option %1").arg(argument)});
        } else {
            addPath(request, argument, i);
        }
    }
    if (request.paths.isEmpty())
        return std::unexpected(UsageError{QStringLiteral("no files or folders given")});
    return request;
}

// The format and preset are held aside during the loop because a preset can only be judged once
// the format is known, and "-p" may come before "-f".
std::expected<ConvertRequest, UsageError> parseConvert(const QStringList &arguments)
{
    ConvertRequest request;
    std::optional<OutputFormat> format;
    // Optional, so that a preset not given takes the format's default, while an empty one that was
    // typed is still checked and not replaced.
    std::optional<QString> preset;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            addPaths(request, arguments, i + 1);
            break;
        }
        // Each name listed here needs its own branch below, except --ffmpeg, which the final else
        // handles. A name added here alone would have its value stored as the ffmpeg path.
        const bool takesValue = argument == QLatin1String("-f") || argument == QLatin1String("--format")
            || argument == QLatin1String("-p") || argument == QLatin1String("--preset")
            || argument == QLatin1String("--resolution") || argument == QLatin1String("--sample-rate")
            || argument == QLatin1String("--channels") || argument == QLatin1String("-o")
            || argument == QLatin1String("--output") || argument == QLatin1String("-j")
            || argument == QLatin1String("--jobs") || argument == QLatin1String("--ffmpeg")
            || argument == QLatin1String("--shard") || argument == QLatin1String("--files-from")
            || argument == QLatin1String("--name") || argument == QLatin1String("--replaygain")
            || argument == QLatin1String("--cue-encoding") || argument == QLatin1String("--normalize");
        if (takesValue) {
            // This moves i to the value, but argument is a reference to the earlier element and
            // still names the option, which the comparisons and error messages below rely on.
            const auto value = valueOf(arguments, i);
            if (!value)
                return std::unexpected(value.error());
            if (argument == QLatin1String("-f") || argument == QLatin1String("--format")) {
                format = OutputFormat::fromRawValue(*value);
                if (!format) {
                    QStringList all;
                    for (OutputFormat known : OutputFormat::allCases())
                        all << known.rawValue();
                    return std::unexpected(invalid(argument, *value, all.join(QStringLiteral(", "))));
                }
            } else if (argument == QLatin1String("-p") || argument == QLatin1String("--preset")) {
                // Kept unchecked until the loop has ended.
                preset = *value;
            } else if (argument == QLatin1String("--resolution")) {
                const auto resolution = videoResolutionFromRawValue(*value);
                if (!resolution)
                    return std::unexpected(invalid(argument, *value, joinedRaw(allVideoResolutions())));
                request.resolution = *resolution;
            } else if (argument == QLatin1String("--sample-rate")) {
                bool ok = false;
                const qlonglong hertz = value->toLongLong(&ok);
                // The ok test matters because a failed conversion yields 0, which is itself a
                // valid choice: without it, "abc" would be accepted as if 0 had been typed.
                const auto rate = ok ? audioSampleRateFromRawValue(hertz) : std::nullopt;
                if (!rate)
                    return std::unexpected(invalid(argument, *value, QStringLiteral("0, 44100, 48000, 96000")));
                request.sampleRate = *rate;
            } else if (argument == QLatin1String("--channels")) {
                const auto channels = audioChannelsFromRawValue(*value);
                if (!channels)
                    return std::unexpected(invalid(argument, *value, QStringLiteral("original, stereo, mono")));
                request.channels = *channels;
            } else if (argument == QLatin1String("--replaygain")) {
                const auto mode = replayGainModeFromRawValue(*value);
                if (!mode)
                    return std::unexpected(invalid(argument, *value, QStringLiteral("track, album, off")));
                request.replayGain = *mode;
            } else if (argument == QLatin1String("--normalize")) {
                const std::optional<LoudnessTarget> target = loudnessTarget(*value);
                if (!target)
                    return std::unexpected(invalid(argument, *value, QStringLiteral("-14, -16, -18, -23 (LUFS), off")));
                request.normalization = *target;
            } else if (argument == QLatin1String("-o") || argument == QLatin1String("--output")) {
                // An empty value arises easily in a shell, from a quoted variable that is not set.
                if (value->isEmpty())
                    return std::unexpected(UsageError{QStringLiteral("the output folder must not be empty")});
                request.outputFolder = *value;
            } else if (argument == QLatin1String("-j") || argument == QLatin1String("--jobs")) {
                bool ok = false;
                const int jobs = value->toInt(&ok);
                // Both ends are allowed: 1 and 64 pass, 0 and 65 do not, and "2.5" already fails
                // as a whole number.
                if (!ok || jobs < 1 || jobs > 64)
                    return std::unexpected(invalid(argument, *value, QStringLiteral("a whole number from 1 to 64")));
                request.concurrency = jobs;
            } else if (argument == QLatin1String("--cue-encoding")) {
                const auto encoding = cueSheetEncoding(*value);
                if (!encoding)
                    return std::unexpected(encoding.error());
                request.cueSheetEncoding = *encoding;
            } else if (argument == QLatin1String("--shard")) {
                // Kept as typed; the K/N form is not examined at this point.
                request.shard = *value;
            } else if (argument == QLatin1String("--name")) {
                // Parsed only so that a bad pattern is reported as a usage error; the request
                // carries the text, not the parsed result.
                const auto pattern = NamePattern::parse(*value);
                if (!pattern)
                    return std::unexpected(
                        UsageError{QStringLiteral("--name %1: %2").arg(*value, pattern.error().errorDescription())});
                request.namePattern = *value;
            } else if (argument == QLatin1String("--files-from")) {
                if (value->isEmpty())
                    return std::unexpected(
                        UsageError{QStringLiteral("--files-from needs a file, or - for standard input")});
                request.filesFrom = *value;
            } else {
                // Reached by --ffmpeg alone, as long as every other name in takesValue has a
                // branch above.
                request.ffmpegPath = *value;
            }
        } else if (argument == QLatin1String("--keep-dates") || argument == QLatin1String("--no-keep-dates")) {
            // Either spelling sets the same field, so when both are given the later one wins. The
            // other on/off pairs below work the same way.
            request.keepDates = argument == QLatin1String("--keep-dates");
        } else if (argument == QLatin1String("--skip-existing") || argument == QLatin1String("--no-skip-existing")) {
            request.skipExisting = argument == QLatin1String("--skip-existing");
        } else if (argument == QLatin1String("--companions") || argument == QLatin1String("--no-companions")) {
            request.companions = argument == QLatin1String("--companions");
        } else if (argument == QLatin1String("--replace-unsafe") || argument == QLatin1String("--no-replace-unsafe")) {
            request.unsafeCharacters =
                argument == QLatin1String("--replace-unsafe") ? UnsafeCharacters::replace : UnsafeCharacters::keep;
        } else if (argument == QLatin1String("--normalize-album")) {
            // Whether a target goes with it is checked after the loop, since --normalize may still
            // follow.
            request.normalizeAlbums = true;
        } else if (argument == QLatin1String("-0") || argument == QLatin1String("--null")) {
            request.nulSeparated = true;
        } else if (argument == QLatin1String("--json")) {
            request.json = true;
        } else if (argument == QLatin1String("--keep-subfolders")) {
            request.preserveFolders = true;
        } else if (argument == QLatin1String("--flat")) {
            request.preserveFolders = false;
        } else if (argument == QLatin1String("--hardware")) {
            request.hardwareAcceleration = true;
        } else if (argument == QLatin1String("--software")) {
            request.hardwareAcceleration = false;
        } else if (argument == QLatin1String("-q") || argument == QLatin1String("--quiet")) {
            request.quiet = true;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return std::unexpected(UsageError{QStringLiteral("unknown option %1").arg(argument)});
        } else {
            addPath(request, argument, i);
        }
    }
    // Comes first among the closing checks, because the default preset and the checks on preset
    // and normalization all need a format.
    if (!format)
        return std::unexpected(UsageError{QStringLiteral("choose an output format with -f FORMAT")});
    request.format = *format;
    request.presetID = preset.value_or(format->defaultPresetID());
    // The default passes through this check as well as a typed preset, and the message lists the
    // presets of the chosen format only.
    if (!format->hasPreset(request.presetID))
        return std::unexpected(
            invalid(QStringLiteral("-p"), request.presetID, presetIDs(*format).join(QStringLiteral(", "))));
    // Needs both format and presetID already set in the request.
    if (const std::optional<UsageError> problem = normalizationProblem(request))
        return std::unexpected(*problem);
    if (request.nulSeparated && !request.filesFrom)
        return std::unexpected(UsageError{QStringLiteral("-0 goes with --files-from")});
    // A list file is enough without any path on the command line; whether it names anything is not
    // known yet.
    if (request.paths.isEmpty() && !request.filesFrom)
        return std::unexpected(UsageError{QStringLiteral("no files or folders given")});
    return request;
}

} // namespace CommandLine
