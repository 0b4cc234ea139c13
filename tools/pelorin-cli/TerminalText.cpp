/*
 * Fits text to a terminal width by adding up the columns of its code points. fitted() replaces
 * control characters first, then measures each code point with columnsOf(), which looks it up in a
 * sorted table of wide ranges, and remembers the last place where an ellipsis would still fit.
 */
#include "TerminalText.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <iterator>

namespace {

// Both ends are inclusive. The table of these must stay in ascending order without overlaps, since
// it is searched by halves.
struct Range
{
    char32_t first;
    char32_t last;
};

// Code points a terminal draws two columns wide (Unicode's East Asian Wide and Fullwidth
// blocks, and the emoji pictographs).
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

} // namespace

namespace TerminalText {

int columnsOf(char32_t codePoint)
{
    // This comes before the table because some combining marks lie inside wide ranges: U+3099
    // falls in 0x3041 to 0x33FF but takes no column of its own.
    switch (QChar::category(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: return 0;
    default: break;
    }
    // Finds the first range starting after the code point, so only the one before it can hold it.
    // For 0x2615 that is 0x2614 to 0x2615, hence two columns; 0x2616 gets the same range but lies
    // past its end, hence one. Below the first range there is none before.
    const auto wide = std::upper_bound(std::begin(kWide), std::end(kWide), codePoint,
                                       [](char32_t c, const Range &range) { return c < range.first; });
    if (wide != std::begin(kWide) && codePoint <= std::prev(wide)->last)
        return 2;
    return 1;
}

QString fitted(const QString &text, qsizetype columns)
{
    QString line;
    line.reserve(text.size());
    qsizetype used = 0;
    qsizetype lastFit = 0; // the length of `line` whose width leaves room for the ellipsis
    // Whole code points, so a surrogate pair is measured once and never cut in half.
    for (const uint codePoint : text.toUcs4()) {
        char32_t c = codePoint;
        if (QChar::category(c) == QChar::Other_Control)
            c = U'?';
        const int width = columnsOf(c);
        // With 5 columns, "abcde" fits whole, while "abcdef" overflows at "f" and goes back to
        // "abcd" plus the ellipsis. A wide character can leave a column unused: three of them in 4
        // columns become one and the ellipsis.
        if (used + width > columns) {
            line.truncate(lastFit);
            return line + QChar(0x2026);
        }
        line += QString::fromUcs4(&c, 1);
        used += width;
        if (used <= columns - 1)
            lastFit = line.size();
    }
    return line;
}

} // namespace TerminalText
