/*
 * Collects the JSON that named loudnorm filters print into one reading per filter name. A header
 * line opens a block, each field line goes into a table of texts, and the closing brace turns that
 * table into numbers and stores them. A block is stored whole or not at all, and the open block is
 * kept between calls, so it may arrive over several chunks.
 */
#include "FFmpegLoudnormReport.h"

#include "ffmpeg/FFmpegLogLine.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// ffmpeg prints "-inf" for the peak and loudness of silence.
std::optional<double> number(const QString &text)
{
    // Infinities are accepted as figures that were read; other text that is not a finite number
    // makes the block incomplete.
    if (text == QLatin1String("-inf"))
        return -HUGE_VAL;
    if (text == QLatin1String("inf"))
        return HUGE_VAL;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

void FFmpegLoudnormReport::append(QByteArrayView bytes)
{
    m_lines.append(bytes, [this](QByteArrayView line) { takeLine(line); });
}

void FFmpegLoudnormReport::takeLine(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // The blank after the tag must end the line, because the message goes on with its brace on the
    // next one. The name has at least one character, so an empty m_current can stand for "no block
    // open".
    static const QRegularExpression header(QStringLiteral(R"(^\[loudnorm@(\w+) @ 0x[0-9a-f]+\] \[info\] $)"));
    if (const QRegularExpressionMatch opening = header.match(text); opening.hasMatch()) {
        m_current = opening.captured(1);
        m_fields.clear();
        return;
    }
    if (m_current.isEmpty())
        return;
    // The block is one message: a tagged line ends it unfinished.
    if (FFmpegLogLine::parse(text).level != FFmpegLogLine::Level::untagged) {
        m_current.clear();
        return;
    }
    if (text == QLatin1String("{"))
        return;
    // A line holding a tab and then "input_i" : "-23.00", gives the key input_i and the text
    // -23.00; the comma is optional because the last field has none.
    static const QRegularExpression field(QStringLiteral(R"re(^\t"(\w+)" : "([^"]*)",?$)re"));
    if (const QRegularExpressionMatch found = field.match(text); found.hasMatch()) {
        m_fields.insert(found.captured(1), found.captured(2));
        return;
    }
    // Any line that is neither a field nor a brace abandons the block, and later lines are ignored
    // until the next header.
    if (text != QLatin1String("}")) {
        m_current.clear();
        return;
    }
    LoudnormReading reading;
    const std::pair<const char *, double *> figures[] = {
        {"input_i", &reading.inputIntegrated},    {"input_tp", &reading.inputTruePeak},
        {"input_lra", &reading.inputRange},       {"input_thresh", &reading.inputThreshold},
        {"target_offset", &reading.targetOffset}, {"output_i", &reading.outputIntegrated},
        {"output_tp", &reading.outputTruePeak}};
    bool complete = true;
    for (const auto &[key, target] : figures) {
        // A key that was not printed gives an empty text here, which number() refuses, so a
        // missing figure is treated like an unreadable one.
        const std::optional<double> value = number(m_fields.value(QLatin1String(key)));
        complete = complete && value;
        if (value)
            *target = *value;
    }
    const QString type = m_fields.value(QStringLiteral("normalization_type"));
    reading.linear = type == QLatin1String("linear");
    // A normalization type other than the two known ones also discards the block, leaving an
    // earlier reading of that name as it was.
    if (complete && (reading.linear || type == QLatin1String("dynamic")))
        m_found.insert(m_current, reading);
    m_current.clear();
}

std::optional<LoudnormReading> FFmpegLoudnormReport::reading(const QString &name) const
{
    if (const auto found = m_found.constFind(name); found != m_found.cend())
        return *found;
    return std::nullopt;
}
