#pragma once

#include "settings/ConversionSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The loudness filters in one audio output's arguments: the ReplayGain meter spliced into the
// output's "-af" (after an album track's cut, so only the track is measured), and the meter's
// name made that of the output's place in a run of several.
namespace LoudnessArguments {

// The number an option of `args` is given, if it is.
std::optional<int> optionValue(const QStringList &args, const char *option);

// Adds `filter` to the output's audio filters in `args`: after the ones there (ffmpeg takes one
// "-af" a stream), else as a new "-af".
void appendAudioFilter(QStringList &args, const QString &filter);

// Adds the ReplayGain meter to the output arguments `args` when `settings` asks for values and
// its format carries them. The meter hears the audio at the "-ac" and "-ar" already in `args`.
void addMeasurement(QStringList &args, const ConversionSettings &settings);

// The "-af" value of a single run's output, with its meter named for output `index` of a run.
QString forOutput(QString filters, int index);

} // namespace LoudnessArguments
