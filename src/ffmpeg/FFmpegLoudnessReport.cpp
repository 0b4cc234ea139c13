/*
 * Turns the closing summaries of the ebur128 filters in ffmpeg's log into one loudness per output.
 * The bytes pass through the line cutter into a small state machine: a summary's header picks the
 * output and empties the reading, the untagged lines after it fill in first the integrated
 * loudness and then the peak, and the peak stores the pair. That state lasts between calls, so the
 * log may come in pieces but has to come in order.
 */
#include "FFmpegLoudnessReport.h"

#include "ffmpeg/FFmpegLogLine.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// ffmpeg prints "-inf" for the peak of silence and "-70.0" as the floor of loudness.
std::optional<double> number(const QString &text)
{
    if (text == QLatin1String("-inf"))
        return -HUGE_VAL;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

QString FFmpegLoudnessReport::filterName(int index)
{
    return QStringLiteral("ebur128@loudness%1").arg(index);
}

void FFmpegLoudnessReport::append(QByteArrayView bytes)
{
    m_lines.append(bytes, [this](QByteArrayView line) { takeLine(line); });
}

void FFmpegLoudnessReport::takeLine(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    static const QRegularExpression header(
        QStringLiteral(R"(^\[ebur128@loudness(\d+) @ 0x[0-9a-f]+\] \[info\] Summary:$)"));
    if (const QRegularExpressionMatch opening = header.match(text); opening.hasMatch()) {
        m_current = opening.captured(1).toInt();
        m_reading = {};
        return;
    }
    // -1 means no summary is open, so figures outside one are ignored.
    if (m_current < 0)
        return;
    // The summary is one message: a tagged line ends it.
    if (FFmpegLogLine::parse(text).level != FFmpegLogLine::Level::untagged) {
        m_current = -1;
        return;
    }
    static const QRegularExpression integrated(QStringLiteral(R"(^    I:\s+(-?[0-9.]+|-inf) LUFS$)"));
    static const QRegularExpression peak(QStringLiteral(R"(^    Peak:\s+(-?[0-9.]+|-inf) dBFS$)"));
    // Only the first integrated figure is taken; a repeated one falls through to the peak pattern,
    // which it cannot match.
    if (const QRegularExpressionMatch found = integrated.match(text); found.hasMatch() && !m_reading.integrated) {
        m_reading.integrated = number(found.captured(1));
        return;
    }
    const QRegularExpressionMatch found = peak.match(text);
    if (!found.hasMatch())
        return;
    m_reading.truePeak = number(found.captured(1));
    if (m_reading.integrated && m_reading.truePeak)
        m_found.insert(m_current, Loudness{*m_reading.integrated, *m_reading.truePeak, 0});
    // The peak closes the summary even when a figure was missing; nothing is stored then, and an
    // earlier result for this output stays.
    m_current = -1;
}

std::optional<Loudness> FFmpegLoudnessReport::loudness(int index) const
{
    if (const auto found = m_found.constFind(index); found != m_found.cend())
        return *found;
    return std::nullopt;
}
