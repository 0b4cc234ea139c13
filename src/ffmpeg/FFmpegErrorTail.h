#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

// Keeps what the failure message needs from ffmpeg's error output while it streams in:
// the last two telling lines. ffmpeg's generic closing lines ("Error initializing output
// stream …", "Could not write header …") only count when nothing more specific came before
// them. Memory stays bounded however much ffmpeg writes.
class FFmpegErrorTail
{
public:
    // Longer lines are cut; a message is never more than two lines anyway.
    static constexpr qsizetype maxLineLength = 4096;

    void append(QByteArrayView bytes);
    // Ends the stream (a last line without a line break counts) and returns the message:
    // the last two telling lines joined with " — ", or the exit-code message when none.
    QString summary(int exitCode);

    static QString summaryOf(QByteArrayView errorOutput, int exitCode);

    // Whether ffmpeg said it could not finish writing its output. Some muxers (Matroska, Ogg)
    // still exit with 0 when the disk fills while the trailer is written, leaving a cut file.
    bool outputWriteFailed() const { return m_outputWriteFailed; }

private:
    using LastTwo = std::array<QString, 2>; // [1] is the newest

    void appendText(const QString &text);
    void endLine();
    static void push(LastTwo &lines, QString line);

    QByteArray m_pendingBytes; // the start of a multi-byte character whose end has not come yet
    QString m_currentLine;
    LastTwo m_tellingLines;
    LastTwo m_genericLines;
    bool m_finished = false;
    bool m_outputWriteFailed = false;
};
