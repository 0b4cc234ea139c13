/*
 * Builds the folder and file names of an output from a parsed pattern and a set of tags.
 * `components` turns each piece into text, through `value` for a field or `cleanLiteral` for typed
 * text, joins the pieces, and hands the joined name to `finish`. Cleaning has these two stages
 * because separators must go while a tag's text is still apart, whereas leading dots, device names
 * and length can be judged only on the whole name. `tagsOf` prepares the tags beforehand, so a cue
 * sheet track needs no special case later.
 */
#include "model/PatternedName.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace PatternedName {

namespace {

const QChar kReplacement = QLatin1Char('_');

bool isLineOrControl(QChar c)
{
    // The two separators have Unicode categories of their own, so the control category alone would
    // let them through.
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A tag's text as part of one name: no folder separator of any system, no control character.
QString cleanValue(const QString &value)
{
    QString clean = value.trimmed();
    for (QChar &c : clean)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || isLineOrControl(c))
            c = kReplacement;
    return clean;
}

// The pattern's own text keeps what the person typed but control characters.
QString cleanLiteral(const QString &literal)
{
    QString clean = literal;
    for (QChar &c : clean)
        if (isLineOrControl(c))
            c = kReplacement;
    return clean;
}

// "3", "03" and "3/12" are track 3; anything else is kept as text, unpadded.
QString number(const QString &stored, int width)
{
    const QString first = stored.section(QLatin1Char('/'), 0, 0).trimmed();
    bool isNumber = false;
    const qulonglong value = first.toULongLong(&isNumber);
    // `toULongLong` accepts a leading plus, so "+3" is ruled out here and stays text.
    if (!isNumber || first.startsWith(QLatin1Char('+')))
        return cleanValue(stored);
    // Formatting the parsed value drops stored zeros: with width 2, "3/12" gives "03"; with width
    // 1, "03" gives "3".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString year(const QString &date)
{
    // The lookarounds demand a run of exactly four digits: "2024-01-31" gives "2024", while
    // "20240131" has no match and is kept whole.
    static const QRegularExpression fourDigits(QStringLiteral("(?<![0-9])[0-9]{4}(?![0-9])"));
    const QRegularExpressionMatch match = fourDigits.match(date);
    return match.hasMatch() ? match.captured() : cleanValue(date);
}

// `piece.field` must be set, as it is dereferenced unchecked; `components` tests it first.
QString value(const NamePattern::Piece &piece, const MediaTags &tags, const QString &baseName)
{
    switch (*piece.field) {
    case NameField::artist: return cleanValue(tags.artist);
    case NameField::albumArtist: return cleanValue(tags.albumArtist.isEmpty() ? tags.artist : tags.albumArtist);
    case NameField::album: return cleanValue(tags.album);
    case NameField::title: return cleanValue(tags.title.isEmpty() ? baseName : tags.title);
    case NameField::track: return tags.track.isEmpty() ? QString() : number(tags.track, piece.width);
    case NameField::disc: return tags.disc.isEmpty() ? QString() : number(tags.disc, piece.width);
    case NameField::year: return tags.date.isEmpty() ? QString() : year(tags.date);
    case NameField::genre: return cleanValue(tags.genre);
    case NameField::fileName: return cleanValue(baseName);
    }
    return {};
}

bool isDeviceName(const QString &name)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

void chopEnd(QString &name, bool dotsToo)
{
    while (!name.isEmpty() && (name.back().isSpace() || (dotsToo && name.back() == QLatin1Char('.'))))
        name.chop(1);
}

QString finish(QString name, const Rules &rules)
{
    name = name.trimmed();
    // Runs after the trim, which could otherwise bare a dot behind a space. Each leading dot is
    // replaced, so ".." becomes "__".
    for (qsizetype i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = kReplacement;
    if (rules.replaceUnsafe) {
        static const QString unsafe = QStringLiteral("<>:\"|?*\\");
        for (QChar &c : name)
            if (unsafe.contains(c))
                c = kReplacement;
        // Ends are chopped before the device check, so "CON." is seen as "CON".
        chopEnd(name, true);
        if (isDeviceName(name)) {
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            // The mark goes before the first dot, since an extension does not free a device name:
            // "con.txt" becomes "con_.txt".
            name.insert(dot < 0 ? name.size() : dot, kReplacement);
        }
    }
    name = cutToBytes(name, rules.nameLimit);
    // The cut may have left a space or dot at the new end.
    chopEnd(name, rules.replaceUnsafe);
    return name;
}

} // namespace

MediaTags tagsOf(const MediaInfo &info)
{
    if (!info.albumTrack)
        return info.tags;
    const AlbumTrack &track = *info.albumTrack;
    const auto either = [](const QString &own, const QString &file) { return own.isEmpty() ? file : own; };
    MediaTags tags;
    tags.artist = either(track.performer, info.tags.artist);
    tags.albumArtist = either(track.albumPerformer, info.tags.albumArtist);
    tags.album = either(track.album, info.tags.album);
    // No fallback to the file's title here: an empty one makes `value` use the base name.
    tags.title = track.title;
    tags.track = QString::number(track.number);
    tags.disc = track.discNumber ? QString::number(*track.discNumber) : info.tags.disc;
    tags.date = either(track.date, info.tags.date);
    tags.genre = either(track.genre, info.tags.genre);
    return tags;
}

QString cutToBytes(const QString &text, qsizetype bytes)
{
    if (text.toUtf8().size() <= bytes)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    // `toNextBoundary` returns -1 past the end, which stops the loop. With 2 bytes, "aé" measures
    // 1, then 3, so "a" is kept; a first character that is too big leaves an empty text.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        if (QStringView(text).left(at).toUtf8().size() > bytes)
            break;
        fits = at;
    }
    return text.left(fits);
}

QStringList components(const NamePattern &pattern, const MediaTags &tags, const QString &baseName, const Rules &rules)
{
    QStringList names;
    const QList<NamePattern::Component> &parts = pattern.components();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString name;
        for (const NamePattern::Piece &piece : parts[i])
            name += piece.field ? value(piece, tags, baseName) : cleanLiteral(piece.literal);
        name = finish(name, rules);
        if (!name.isEmpty())
            names << name;
        else if (i == parts.size() - 1)
            return {};
    }
    return names;
}

} // namespace PatternedName
