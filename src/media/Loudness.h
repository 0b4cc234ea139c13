#pragma once

#include <QList>
#include <QString>

#include <optional>

// The loudness of one programme as EBU R128 measures it: integrated loudness in LUFS and true
// peak in dBFS, with the length measured (what weighs a track within its album).
struct Loudness
{
    double integrated = 0; // LUFS
    double truePeak = 0; // dBFS
    double seconds = 0;

    // The loudness of `tracks` played one after another: their energies weighted by length, as
    // the integrated loudness of a programme averages its blocks' energies; the peak is the
    // highest. Tracks of no length or silent ones (no integrated loudness) weigh nothing; absent
    // when nothing weighs.
    static std::optional<Loudness> combined(const QList<Loudness> &tracks);

    // How a row or the command line shows it: "-14.2 LUFS, peak -1.0 dBTP".
    QString description() const;

    friend bool operator==(const Loudness &, const Loudness &) = default;
};
