#pragma once

#include "ffmpeg/FFmpegLogLines.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

// What one loudnorm filter printed as its run ended, with "print_format=json": its measurement
// of its input (the "input_…" figures and "target_offset") and whether it normalised linearly.
struct LoudnormReading
{
    double inputIntegrated = 0; // LUFS
    double inputTruePeak = 0; // dBTP
    double inputRange = 0; // LU
    double inputThreshold = 0; // LUFS
    double targetOffset = 0; // dB
    double outputIntegrated = 0; // LUFS
    double outputTruePeak = 0; // dBTP
    bool linear = false;

    friend bool operator==(const LoudnormReading &, const LoudnormReading &) = default;
};

// Reads the JSON block each named loudnorm filter writes to ffmpeg's error output as the run
// ends ("-loglevel level+…"): "[loudnorm@NAME @ 0x…] [info] " and the untagged lines "{" … "}"
// after it. The filter's instance name says which output it belongs to; the last block of a name
// wins, as the real one comes only as the filters close.
class FFmpegLoudnormReport
{
public:
    void append(QByteArrayView bytes);

    // What the filter named `name` (as `filterName` gives it) printed in full; absent otherwise.
    std::optional<LoudnormReading> reading(const QString &name) const;

private:
    void takeLine(QByteArrayView line);

    FFmpegLogLines m_lines;
    QHash<QString, LoudnormReading> m_found;
    QString m_current; // the filter whose block is being read
    QHash<QString, QString> m_fields;
};
