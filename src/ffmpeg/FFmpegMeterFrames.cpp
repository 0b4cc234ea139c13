#include "FFmpegMeterFrames.h"

#include "ffmpeg/FFmpegLoudnessReport.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

// How much of `text` from `at` on is `literal`'s start: the whole literal, a start cut short by
// the end of `text`, or a difference.
enum class Part { whole, cut, differs };

Part literalAt(QByteArrayView text, qsizetype &at, QByteArrayView literal)
{
    for (const char c : literal) {
        if (at == text.size())
            return Part::cut;
        if (text[at] != c)
            return Part::differs;
        ++at;
    }
    return Part::whole;
}

// One or more characters that `accepts`; cut when `text` ends in them.
Part runAt(QByteArrayView text, qsizetype &at, bool (*accepts)(char))
{
    const qsizetype first = at;
    while (at < text.size() && accepts(text[at]))
        ++at;
    if (at == text.size())
        return Part::cut;
    return at > first ? Part::whole : Part::differs;
}

} // namespace

// "[ebur128@loudness<N> @ 0x<hex>] [verbose] t: "
FFmpegMeterFrames::Verdict FFmpegMeterFrames::matches(QByteArrayView start)
{
    static const QByteArray name = FFmpegLoudnessReport::filterName(0).chopped(1).toLatin1();
    qsizetype at = 0;
    Part part = literalAt(start, at, "[");
    if (part == Part::whole)
        part = literalAt(start, at, name);
    if (part == Part::whole)
        part = runAt(start, at, isDigit);
    if (part == Part::whole)
        part = literalAt(start, at, " @ 0x");
    if (part == Part::whole)
        part = runAt(start, at, isHexDigit);
    if (part == Part::whole)
        part = literalAt(start, at, "] [verbose] t: ");
    // A frame line's start is far shorter: a longer run of digits is something else, however
    // much of it has come.
    constexpr qsizetype longest = 128;
    switch (part) {
    case Part::whole: return at > longest ? Verdict::no : Verdict::yes;
    case Part::cut: return start.size() > longest ? Verdict::no : Verdict::maybe;
    case Part::differs: return Verdict::no;
    }
    return Verdict::no;
}

QByteArray FFmpegMeterFrames::filter(QByteArrayView bytes)
{
    QByteArray kept;
    kept.reserve(bytes.size() + m_start.size());
    while (!bytes.isEmpty()) {
        qsizetype end = 0;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const bool ends = end < bytes.size();
        const QByteArrayView piece = bytes.first(ends ? end + 1 : end);
        bytes = bytes.sliced(piece.size());
        if (m_line == Line::start || m_line == Line::undecided) {
            m_start.append(piece);
            const Verdict verdict = matches(ends ? QByteArrayView(m_start).chopped(1) : QByteArrayView(m_start));
            if (verdict == Verdict::yes) {
                m_line = Line::dropped;
            } else if (verdict == Verdict::no || ends) {
                kept.append(m_start);
                m_line = Line::kept;
            } else {
                m_line = Line::undecided;
            }
            if (m_line != Line::undecided)
                m_start.clear();
        } else if (m_line == Line::kept) {
            kept.append(piece);
        }
        if (ends)
            m_line = Line::start;
    }
    return kept;
}
