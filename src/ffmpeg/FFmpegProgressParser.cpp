#include "FFmpegProgressParser.h"

#include <cmath>

namespace {

std::optional<double> parseNumber(QByteArrayView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

void FFmpegProgressParser::consume(QByteArrayView chunk, const Handler &handler)
{
    m_pendingLine.append(chunk);
    qsizetype start = 0;
    for (qsizetype end = m_pendingLine.indexOf('\n'); end >= 0; end = m_pendingLine.indexOf('\n', start)) {
        parseLine(QByteArrayView(m_pendingLine).sliced(start, end - start), handler);
        start = end + 1;
    }
    m_pendingLine.remove(0, start);
}

void FFmpegProgressParser::parseLine(QByteArrayView line, const Handler &handler)
{
    if (line.startsWith("out_time_us=")) {
        // ffmpeg may report a negative position at the very start; keep the last good one.
        if (const std::optional<double> micros = parseNumber(line.sliced(12)); micros && *micros >= 0)
            m_outTime = *micros / 1000000.0;
    } else if (line.startsWith("speed=")) {
        QByteArrayView value = line.sliced(6).trimmed();
        if (value.endsWith('x'))
            value.chop(1);
        m_speed = parseNumber(value); // "N/A" until ffmpeg knows
        if (m_speed && *m_speed < 0)
            m_speed.reset(); // no speed is below zero; a time left made from one would be nonsense
    } else if (line.startsWith("progress=")) {
        if (handler)
            handler(m_outTime, m_speed);
    }
}
