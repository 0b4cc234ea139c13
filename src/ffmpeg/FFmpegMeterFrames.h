#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Takes the ReplayGain meter's line for every tenth of a second out of ffmpeg's log
// ("[ebur128@loudness0 @ 0x…] [verbose] t: 1.2  TARGET:…"), so that what the job keeps and reads
// of the log does not grow with the length of the audio: about 36,000 such lines an hour. The
// meter's summary, which the loudness is read from, is logged at "info" and passes. Works on the
// log as it comes, cut anywhere; only the start of a line is held back, until it tells.
class FFmpegMeterFrames
{
public:
    // The bytes of `bytes` that are not part of a meter's frame line.
    QByteArray filter(QByteArrayView bytes);

private:
    enum class Line { start, undecided, kept, dropped };
    enum class Verdict { no, maybe, yes };
    static Verdict matches(QByteArrayView start);

    Line m_line = Line::start;
    QByteArray m_start; // the start of a line not decided yet
};
