#pragma once

#include "ffmpeg/FFmpegLogLines.h"
#include "media/Loudness.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

// The loudness each output's measuring filter found, read from the summary it writes to
// ffmpeg's error output as the run ends ("-loglevel level+…"): "[ebur128@loudness0 @ 0x…] [info]
// Summary:" and the untagged lines after it, down to the true peak. The filter's own name says
// which output it measured. The last summary of a name wins: the real one comes only as the
// filters close, after anything a source's tags could make ffmpeg print.
class FFmpegLoudnessReport
{
public:
    void append(QByteArrayView bytes);

    // What output `index` (0 is the first) measured, with the length it reached; absent when its
    // summary was not read in full.
    std::optional<Loudness> loudness(int index) const;

    // The instance name of the measuring filter of output `index`.
    static QString filterName(int index);

private:
    void takeLine(QByteArrayView line);

    struct Reading
    {
        std::optional<double> integrated;
        std::optional<double> truePeak;
    };

    FFmpegLogLines m_lines;
    QHash<int, Loudness> m_found;
    int m_current = -1; // the output whose summary is being read
    Reading m_reading;
};
