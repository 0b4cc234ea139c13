#pragma once

#include "ffmpeg/FFmpegLogLines.h"
#include "media/WrittenStream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <optional>

// What ffmpeg says it wrote, read from the closing statistics of its error output (they need
// "-loglevel level+verbose"): for each output file, each stream's kind and the bytes of the
// packets muxed into it. Only lines tagged "[verbose]" without a component count, so text
// from a file's tags or a file name with a line break in it cannot pose as a figure.
class FFmpegMuxReport
{
public:
    void append(QByteArrayView bytes);

    // The streams of output file `index` (0 is the first output of the command), once ffmpeg
    // named that file in its statistics; absent when it did not (an ffmpeg that says less, or a
    // run that did not get that far).
    std::optional<QList<WrittenStream>> streams(int index) const;

private:
    void takeLine(QByteArrayView line);

    FFmpegLogLines m_lines;
    QHash<int, QList<WrittenStream>> m_files;
    int m_currentFile = -1;
};
