/*
 * Gathers the kind and size of each written stream from ffmpeg's closing statistics. A file header
 * selects the output, and the stream lines after it add to that output's list, so the order of the
 * lines matters.
 */
#include "FFmpegMuxReport.h"

#include "ffmpeg/FFmpegLogLine.h"

#include <QRegularExpression>

void FFmpegMuxReport::append(QByteArrayView bytes)
{
    m_lines.append(bytes, [this](QByteArrayView line) { takeLine(line); });
}

void FFmpegMuxReport::takeLine(QByteArrayView bytes)
{
    const FFmpegLogLine line = FFmpegLogLine::parse(QString::fromUtf8(bytes));
    if (line.level != FFmpegLogLine::Level::verbose || line.hasContext)
        return;
    // Most verbose lines are something else; the patterns are tried only on likely ones.
    if (!line.text.startsWith(QLatin1String("Output file #"))
        && !line.text.startsWith(QLatin1String("  Output stream #")))
        return;
    static const QRegularExpression file(QStringLiteral(R"(^Output file #(\d+) \()"));
    // "  Output stream #0:1 (audio): 500 packets muxed (64000 bytes);" gives file 0, kind "audio"
    // and 64000 bytes.
    static const QRegularExpression stream(
        QStringLiteral(R"(^  Output stream #(\d+):\d+ \((\w+)\): .*?(\d+) packets muxed \((\d+) bytes\);)"));
    if (const QRegularExpressionMatch header = file.match(line.text); header.hasMatch()) {
        m_currentFile = header.captured(1).toInt();
        // This also creates the entry, so a file named without streams reports an empty list, not
        // an absent one; a repeated header starts the list over.
        m_files[m_currentFile].clear();
        return;
    }
    const QRegularExpressionMatch figures = stream.match(line.text);
    if (!figures.hasMatch() || figures.captured(1).toInt() != m_currentFile)
        return;
    m_files[m_currentFile].append({figures.captured(2), figures.captured(4).toLongLong()});
}

std::optional<QList<WrittenStream>> FFmpegMuxReport::streams(int index) const
{
    if (const auto found = m_files.constFind(index); found != m_files.cend())
        return *found;
    return std::nullopt;
}
