#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

// Reads ffmpeg's "-progress" report incrementally, from chunks of any size. Each report
// block ends with a "progress=" line; the handler is called once per block with the last
// valid position (seconds) and speed factor (absent while ffmpeg cannot tell).
class FFmpegProgressParser
{
public:
    using Handler = std::function<void(double seconds, std::optional<double> speed)>;

    void consume(QByteArrayView chunk, const Handler &handler);

    double outTime() const { return m_outTime; }
    std::optional<double> speed() const { return m_speed; }

private:
    void parseLine(QByteArrayView line, const Handler &handler);

    QByteArray m_pendingLine; // bytes after the last line feed, completed by the next chunk
    double m_outTime = 0;
    std::optional<double> m_speed;
};
