#include "FFmpegErrorTail.h"

#include "ffmpeg/FFmpegLogLine.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: // line feed
    case 0x0B: // vertical tab
    case 0x0C: // form feed
    case 0x0D: // carriage return
    case 0x85: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default: return false;
    }
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimmedOfSpacesAndTabs(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Lines ffmpeg writes after the line that says what went wrong.
bool isGenericClosingLine(QStringView line)
{
    return line.startsWith(QLatin1String("Error initializing output stream"))
        || line.startsWith(QLatin1String("Could not write header"));
}

// Lines ffmpeg writes when the output could not be written to the end, whatever its exit status.
bool isOutputWriteFailure(QStringView line)
{
    return line.startsWith(QLatin1String("Error writing trailer of "))
        || line.startsWith(QLatin1String("Error closing file "));
}

// ffmpeg names the component that speaks and its memory address: "[mp4 @ 0x55d0c8a1e2c0] ...".
// The address means nothing to a reader; the component stays, as "mp4: ...".
QString withoutContextAddress(QStringView line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return line.toString();
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    const qsizetype at = line.indexOf(QLatin1String(" @ 0x"));
    if (close < 0 || at < 0 || at > close)
        return line.toString();
    for (const QChar c : line.sliced(at + 5, close - at - 5))
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return line.toString();
    const QStringView rest = trimmedOfSpacesAndTabs(line.sliced(close + 1));
    if (rest.isEmpty())
        return line.toString();
    return line.sliced(1, at - 1).toString() + QStringLiteral(": ") + rest.toString();
}

// How many of `bytes` end on a character boundary: all but a multi-byte sequence that is still
// waiting for its continuation bytes.
qsizetype completeUtf8Prefix(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto byte = quint8(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const qsizetype length = byte >= 0xF0 && byte <= 0xF7 ? 4
            : byte >= 0xE0 && byte <= 0xEF                    ? 3
            : byte >= 0xC0 && byte <= 0xDF                    ? 2
                                                              : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

} // namespace

void FFmpegErrorTail::append(QByteArrayView bytes)
{
    // Bytes are decoded as whole characters only, so the text never depends on where the pipe
    // cut the output: a sequence cut in two waits here for its end.
    m_pendingBytes.append(bytes);
    const qsizetype complete = completeUtf8Prefix(m_pendingBytes);
    appendText(QString::fromUtf8(QByteArrayView(m_pendingBytes).first(complete)));
    m_pendingBytes.remove(0, complete);
}

void FFmpegErrorTail::appendText(const QString &text)
{
    QStringView rest(text);
    while (!rest.isEmpty()) {
        qsizetype breakAt = 0;
        while (breakAt < rest.size() && !isLineBreak(rest[breakAt]))
            ++breakAt;
        const qsizetype room = maxLineLength - m_currentLine.size();
        if (room > 0)
            m_currentLine.append(rest.first(std::min(breakAt, room)));
        if (breakAt == rest.size())
            break;
        endLine();
        rest = rest.sliced(breakAt + 1);
    }
}

void FFmpegErrorTail::endLine()
{
    // Under "-loglevel level+…" only errors tell; an untagged line continues the one before.
    const FFmpegLogLine tagged = FFmpegLogLine::parse(m_currentLine);
    if (tagged.level != FFmpegLogLine::Level::untagged)
        m_continuesError = FFmpegLogLine::isError(tagged.level);
    if (!m_continuesError) {
        m_currentLine.clear();
        return;
    }
    const QStringView line = trimmedOfSpacesAndTabs(tagged.text);
    // ffmpeg closes every failure with "Conversion failed!", which says nothing the item does not.
    if (isOutputWriteFailure(line))
        m_outputWriteFailed = true;
    if (!line.isEmpty() && !line.startsWith(QLatin1String("Conversion failed")))
        push(isGenericClosingLine(line) ? m_genericLines : m_tellingLines, withoutContextAddress(line));
    m_currentLine.clear();
}

void FFmpegErrorTail::push(LastTwo &lines, QString line)
{
    // ffmpeg repeats a decoding error for every packet it cannot read: said once, it leaves
    // room for the line before it.
    if (line == lines[1])
        return;
    lines[0] = std::move(lines[1]);
    lines[1] = std::move(line);
}

QString FFmpegErrorTail::summary(int exitCode)
{
    if (!m_finished) {
        appendText(QString::fromUtf8(m_pendingBytes)); // a sequence cut short for good
        m_pendingBytes.clear();
        endLine();
        m_finished = true;
    }
    const LastTwo &lines = m_tellingLines[1].isEmpty() ? m_genericLines : m_tellingLines;
    if (lines[1].isEmpty())
        return QCoreApplication::translate("FFmpegJob", "ffmpeg exited with an error (code %1)").arg(exitCode);
    if (lines[0].isEmpty())
        return lines[1];
    return lines[0] + QStringLiteral(" \u2014 ") + lines[1];
}

QString FFmpegErrorTail::summaryOf(QByteArrayView errorOutput, int exitCode)
{
    FFmpegErrorTail tail;
    tail.append(errorOutput);
    return tail.summary(exitCode);
}
