#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>

// Cuts ffmpeg's error output, arriving in chunks cut anywhere, into lines ended by a line feed or
// a carriage return (its progress line), and hands each whole line on. A line longer than
// `maxLength` is dropped whole: none of the figures read from the log is that long, and the
// bytes kept for an unfinished line stay bounded whatever a file's tags hold.
class FFmpegLogLines
{
public:
    static constexpr qsizetype maxLength = 1024;

    template<typename TakeLine>
    void append(QByteArrayView bytes, TakeLine &&takeLine)
    {
        while (!bytes.isEmpty()) {
            qsizetype end = 0;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
                ++end;
            if (m_pending.size() <= maxLength)
                m_pending.append(bytes.first(std::min(end, maxLength + 1)));
            if (end == bytes.size())
                return;
            if (m_pending.size() <= maxLength)
                takeLine(QByteArrayView(m_pending));
            m_pending.clear();
            bytes = bytes.sliced(end + 1);
        }
    }

private:
    QByteArray m_pending; // bytes after the last line end, completed by the next chunk
};
