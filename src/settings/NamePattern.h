#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

// What an output name can be made of: a tag of the source, or the source's own name.
enum class NameField { artist, albumArtist, album, title, track, disc, year, genre, fileName };

// The name a field has in a pattern ("albumartist" for `albumArtist`, "filename" for `fileName`).
QString rawValue(NameField field);

// Why a pattern text is not a pattern, with the text for the person who typed it.
class NamePatternError
{
public:
    enum Kind : quint8 {
        empty, // nothing, or only spaces
        unclosedField, // a "{" without its "}", or a "}" without its "{"
        unknownField, // a name between braces that is no field
        badPadding, // padding on a field that is no number, or not a width such as 02
        emptyFolder, // a "/" at either end or twice in a row
        dotFolder, // a folder or name that is "." or ".."
    };

    NamePatternError(Kind kind, QString detail = {})
        : m_kind(kind)
        , m_detail(std::move(detail))
    {}

    Kind kind() const { return m_kind; }
    QString errorDescription() const;

    friend bool operator==(const NamePatternError &, const NamePatternError &) = default;

private:
    Kind m_kind;
    QString m_detail;
};

// A parsed name pattern such as "{albumartist}/{album}/{track:02} {title}": fields between
// braces, the rest literal, each "/" starting a folder below the output's folder. The last
// piece names the file (its extension is the format's).
class NamePattern
{
public:
    struct Piece
    {
        QString literal; // used when `field` is absent
        std::optional<NameField> field;
        int width = 0; // zero padding of a number field: 2 for "{track:02}"

        friend bool operator==(const Piece &, const Piece &) = default;
    };
    using Component = QList<Piece>;

    // The default: each output named after its source, as without a pattern.
    static QString defaultPattern() { return QStringLiteral("{filename}"); }

    static std::expected<NamePattern, NamePatternError> parse(const QString &text);
    static bool isValid(const QString &text) { return parse(text).has_value(); }

    const QString &text() const { return m_text; }
    // Folders first, the file's name last; never empty.
    const QList<Component> &components() const { return m_components; }
    // The source's name alone: outputs are named exactly as without a pattern.
    bool isFileName() const;
    // Some field comes from the tags, so the name is known only once the file is analysed.
    bool usesTags() const;

private:
    QString m_text;
    QList<Component> m_components;
};

// The patterns offered by name; any other text is a custom pattern.
struct NamePreset
{
    QString pattern;
    QString label;

    static QList<NamePreset> all();
};
