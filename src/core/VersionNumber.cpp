#include "core/VersionNumber.h"

#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>

namespace VersionNumber {
namespace {

char32_t firstCodePoint(QStringView text)
{
    const QChar first = text.front();
    if (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[1]);
    return first.unicode();
}

// Unicode's Numeric_Type covers digits of every script, fractions, superscripts and
// numeral ideographs; a character is judged by its first code point, as a whole.
bool isNumeric(QStringView character)
{
    return u_getIntPropertyValue(UChar32(firstCodePoint(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

qint64 readComponent(QStringView digits)
{
    if (digits.isEmpty())
        return 0;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

// Calls `visit` with each user-perceived character of `text`.
template<typename Visit>
void forEachCharacter(QStringView text, Visit visit)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > start; end = graphemes.toNextBoundary()) {
        visit(text.sliced(start, end - start));
        start = end;
    }
}

} // namespace

std::optional<qint64> decimal(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const qint64 value = readComponent(text);
    // readComponent gives 0 for anything unreadable; only "0" itself (or "00") may mean 0.
    if (value == 0 && !std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0'; }))
        return std::nullopt;
    return value;
}

bool hasOnlyAsciiDigits(QStringView text)
{
    bool ascii = true;
    forEachCharacter(text, [&ascii](QStringView character) {
        if (isNumeric(character) && (character.size() != 1 || character[0] < u'0' || character[0] > u'9'))
            ascii = false;
    });
    return ascii;
}

QList<qint64> components(QStringView text)
{
    // Walks user-perceived characters, as people read the text: a dot carrying a combining
    // mark is not a separator, and a digit with a mark is kept whole (and then reads as 0).
    QList<qint64> result;
    QString piece;
    bool pieceStarted = false;
    const auto endPiece = [&] {
        if (pieceStarted)
            result.append(readComponent(piece));
        piece.clear();
        pieceStarted = false;
    };
    forEachCharacter(text, [&](QStringView character) {
        if (character == u".") {
            endPiece();
            return;
        }
        pieceStarted = true;
        if (isNumeric(character))
            piece += character;
    });
    endPiece();
    return result;
}

Order compare(QStringView a, QStringView b)
{
    const QList<qint64> left = components(a);
    const QList<qint64> right = components(b);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 x = left.value(i, 0);
        const qint64 y = right.value(i, 0);
        if (x != y)
            return x < y ? Order::ascending : Order::descending;
    }
    return Order::same;
}

bool systemSatisfies(QStringView minimum, const SystemVersion &system)
{
    if (!hasOnlyAsciiDigits(minimum))
        return false;
    return compare(system.toString(), minimum) != Order::ascending;
}

} // namespace VersionNumber
