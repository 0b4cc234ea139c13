#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <array>

// Keeps what the failure message needs from ffmpeg's error output while it streams in:
// the last two usable lines. Memory stays bounded however much ffmpeg writes.
class FFmpegErrorTail
{
public:
    // Longer lines are cut; a message is never more than two lines anyway.
    static constexpr qsizetype maxLineLength = 4096;

    void append(QByteArrayView bytes);
    // Ends the stream (a last line without a line break counts) and returns the message:
    // the last two usable lines joined with " — ", or the exit-code message when none.
    QString summary(int exitCode);

    static QString summaryOf(QByteArrayView errorOutput, int exitCode);

private:
    void endLine();

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_currentLine;
    std::array<QString, 2> m_lastLines; // [1] is the newest
    bool m_finished = false;
};
