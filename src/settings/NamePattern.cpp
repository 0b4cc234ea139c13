/*
 * Turns the text of a name pattern into components, one for each part between slashes, and each
 * component into pieces that are either literal text or a field. Parsing goes from the whole text
 * to a component to a single field, and the first error met on the way, from left to right, is
 * handed back unchanged. The queries on a parsed pattern look at these pieces and not at the text
 * again.
 */
#include "settings/NamePattern.h"

#include <QRegularExpression>

namespace {

struct FieldName
{
    NameField field;
    QLatin1String name;
};

// Read in both directions, from text to field while parsing and from field to text in rawValue(),
// so a field without a row here can be neither written in a pattern nor named. Names match in
// exact case: "{Artist}" is unknown.
constexpr FieldName kFieldNames[] = {
    {NameField::artist, QLatin1String("artist")},     {NameField::albumArtist, QLatin1String("albumartist")},
    {NameField::album, QLatin1String("album")},       {NameField::title, QLatin1String("title")},
    {NameField::track, QLatin1String("track")},       {NameField::disc, QLatin1String("disc")},
    {NameField::year, QLatin1String("year")},         {NameField::genre, QLatin1String("genre")},
    {NameField::fileName, QLatin1String("filename")},
};

std::optional<NameField> fieldNamed(QStringView name)
{
    for (const FieldName &entry : kFieldNames)
        if (name == entry.name)
            return entry.field;
    return std::nullopt;
}

// "{name}" or "{name:02}" without its braces.
std::expected<NamePattern::Piece, NamePatternError> fieldPiece(QStringView inside)
{
    const qsizetype colon = inside.indexOf(QLatin1Char(':'));
    const QStringView name = colon < 0 ? inside : inside.left(colon);
    // The name is checked before the width, so "foo:02" is reported as the unknown field "foo",
    // not as bad padding.
    const std::optional<NameField> field = fieldNamed(name);
    if (!field)
        return std::unexpected(NamePatternError(NamePatternError::unknownField, name.toString()));
    NamePattern::Piece piece;
    piece.field = field;
    if (colon < 0)
        return piece;
    // One digit from 1 to 9 with an optional zero before it: "track:02" and "track:2" both give
    // width 2, while "track:", "track:0" and "track:10" are refused.
    static const QRegularExpression width(QStringLiteral("^0?([1-9])$"));
    const QRegularExpressionMatch match = width.match(inside.mid(colon + 1).toString());
    if (!match.hasMatch() || (*field != NameField::track && *field != NameField::disc))
        return std::unexpected(NamePatternError(NamePatternError::badPadding, inside.toString()));
    piece.width = match.captured(1).toInt();
    return piece;
}

// Splits one component into pieces, gathering plain characters until a field or the end flushes
// them. "{track:02} {title}" becomes the track field with width 2, a literal space and the title
// field.
std::expected<NamePattern::Component, NamePatternError> component(QStringView text)
{
    NamePattern::Component pieces;
    QString literal;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        // A field's own closing brace is skipped below, so one met here has no opening brace
        // before it; it is reported with the same error as a missing one.
        if (c == QLatin1Char('}'))
            return std::unexpected(NamePatternError(NamePatternError::unclosedField));
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), at);
        const qsizetype nextOpen = text.indexOf(QLatin1Char('{'), at + 1);
        // Another opening brace before the closing one means this field was never closed: in
        // "{artist {title}" the error is raised at the first brace.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close))
            return std::unexpected(NamePatternError(NamePatternError::unclosedField));
        const auto piece = fieldPiece(text.mid(at + 1, close - at - 1));
        if (!piece)
            return std::unexpected(piece.error());
        // The text before the field must go in first to keep the order; the exchange also empties
        // the buffer, so that text is not repeated in the next literal.
        if (!literal.isEmpty())
            pieces.append(NamePattern::Piece{std::exchange(literal, QString()), std::nullopt, 0});
        pieces.append(*piece);
        // Moves to the closing brace, and the loop's increment then steps past it: for "{track:02}
        // {title}" from 0 to 9, going on at 10.
        at = close;
    }
    if (!literal.isEmpty())
        pieces.append(NamePattern::Piece{literal, std::nullopt, 0});
    return pieces;
}

} // namespace

QString rawValue(NameField field)
{
    for (const FieldName &entry : kFieldNames)
        if (entry.field == field)
            return entry.name;
    return {};
}

QString NamePatternError::errorDescription() const
{
    switch (m_kind) {
    case empty: return QCoreApplication::translate("NamePatternError", "The name pattern is empty");
    case unclosedField:
        return QCoreApplication::translate("NamePatternError", "A field of the name pattern is not closed with }");
    case unknownField:
        return QCoreApplication::translate("NamePatternError", "{%1} is not a field of the name pattern").arg(m_detail);
    case badPadding:
        return QCoreApplication::translate("NamePatternError",
                                           "{%1}: only {track} and {disc} are padded, with a width such as {track:02}")
            .arg(m_detail);
    case emptyFolder:
        return QCoreApplication::translate("NamePatternError",
                                           "The name pattern has an empty folder (a / at an end or two in a row)");
    case dotFolder:
        return QCoreApplication::translate("NamePatternError",
                                           "The name pattern may not have a folder or name that is . or ..");
    }
    return {};
}

std::expected<NamePattern, NamePatternError> NamePattern::parse(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::unexpected(NamePatternError(NamePatternError::empty));
    NamePattern pattern;
    pattern.m_text = text;
    // The slashes are split off before braces are looked at, so a field cannot span one: "{a/b}"
    // fails as unclosed in its first part. A slash at either end or a doubled one leaves an empty
    // part, refused below.
    for (const QStringView part : QStringView(text).split(QLatin1Char('/'))) {
        if (part.trimmed().isEmpty())
            return std::unexpected(NamePatternError(NamePatternError::emptyFolder));
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return std::unexpected(NamePatternError(NamePatternError::dotFolder));
        auto pieces = component(part);
        if (!pieces)
            return std::unexpected(pieces.error());
        pattern.m_components.append(*pieces);
    }
    return pattern;
}

bool NamePattern::isFileName() const
{
    // The size checks come first because first() needs a non-empty list. Literal text beside the
    // field, as in "{filename} x", adds a piece and makes this false.
    return m_components.size() == 1 && m_components.first().size() == 1
        && m_components.first().first().field == NameField::fileName;
}

bool NamePattern::usesTags() const
{
    for (const Component &pieces : m_components)
        for (const Piece &piece : pieces)
            if (piece.field && *piece.field != NameField::fileName)
                return true;
    return false;
}

QList<NamePreset> NamePreset::all()
{
    return {
        {NamePattern::defaultPattern(), QCoreApplication::translate("NamePreset", "File name")},
        {QStringLiteral("{albumartist}/{album}/{track:02} {title}"),
         QCoreApplication::translate("NamePreset", "Artist/Album/01 Title")},
        {QStringLiteral("{artist} - {title}"), QCoreApplication::translate("NamePreset", "Artist - Title")},
        {QStringLiteral("{album}/{track:02} {title}"), QCoreApplication::translate("NamePreset", "Album/01 Title")},
    };
}
