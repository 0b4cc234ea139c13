/*
 * Merges track loudness into an album figure and formats a measurement for display.
 */
#include "Loudness.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

std::optional<Loudness> Loudness::combined(const QList<Loudness> &tracks)
{
    double energy = 0;
    double seconds = 0;
    double peak = -HUGE_VAL;
    for (const Loudness &track : tracks) {
        // Taken before the skip below, so a track that weighs nothing still counts towards the
        // peak.
        peak = std::max(peak, track.truePeak);
        if (!(track.seconds > 0) || !std::isfinite(track.integrated))
            continue;
        // Decibels cannot be averaged directly: 60 s at -10 and 60 s at -20 give 6.6 / 120 =
        // 0.055, about -12.6.
        energy += track.seconds * std::pow(10.0, track.integrated / 10.0);
        seconds += track.seconds;
    }
    if (!(seconds > 0) || !(energy > 0))
        return std::nullopt;
    return Loudness{10.0 * std::log10(energy / seconds), peak, seconds};
}

QString Loudness::description() const
{
    return QCoreApplication::translate("Loudness", "%1 LUFS, peak %2 dBTP")
        .arg(QString::number(integrated, 'f', 1),
             std::isfinite(truePeak) ? QString::number(truePeak, 'f', 1) : QStringLiteral("-inf"));
}
