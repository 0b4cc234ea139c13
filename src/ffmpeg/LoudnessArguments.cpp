/*
 * Edits an output's argument list to put the ReplayGain meter among its audio filters. The meter
 * is added under the name of output 0, and forOutput later renames it for the output's place in
 * the run.
 */
#include "LoudnessArguments.h"

#include "ffmpeg/FFmpegLoudnessReport.h"
#include "ffmpeg/ReplayGain.h"

#include <optional>

namespace LoudnessArguments {

std::optional<int> optionValue(const QStringList &args, const char *option)
{
    const qsizetype at = args.indexOf(QLatin1String(option));
    bool ok = false;
    // A missing option, one with nothing after it and a value that is not an integer all come back
    // as absent.
    const int value = at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

void appendAudioFilter(QStringList &args, const QString &filter)
{
    if (const qsizetype at = args.indexOf(QStringLiteral("-af")); at >= 0 && at + 1 < args.size())
        args[at + 1] += QLatin1Char(',') + filter;
    else
        args << QStringLiteral("-af") << filter;
}

void addMeasurement(QStringList &args, const ConversionSettings &settings)
{
    if (settings.replayGain == ReplayGainMode::off || !ReplayGain::carries(settings.format))
        return;
    appendAudioFilter(args, ReplayGain::measuringGraph(0, optionValue(args, "-ac"), optionValue(args, "-ar")));
}

QString forOutput(QString filters, int index)
{
    // For index 3, "ebur128@loudness0" becomes "ebur128@loudness3", the name by which the report
    // files its summary.
    return filters.replace(FFmpegLoudnessReport::filterName(0), FFmpegLoudnessReport::filterName(index));
}

} // namespace LoudnessArguments
