/*
 * Turns the JSON text of a manifest into an UpdateManifest and back. fromJson parses the text and
 * leaves the keys to fromJsonObject, which reads them through requiredString, requiredInteger and
 * optionalString; these return either the value or an error naming the key. Judged here are
 * presence, JSON type and well-formed text, not meaning: a size of -5 or a digest of three letters
 * decodes, and it is UpdateSignature::open that refuses them. toJsonObject writes the keys that
 * fromJsonObject reads, so a decoded manifest can be written out and read again.
 */
#include "core/UpdateManifest.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>

#include <limits>

namespace {

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(UpdateManifest)
};

CoreError missingKey(QLatin1StringView key)
{
    return {Texts::tr("The update manifest has no \"%1\"").arg(key)};
}

CoreError wrongType(QLatin1StringView key, const QString &expected)
{
    return {Texts::tr("The value of \"%1\" in the update manifest is not %2").arg(key, expected)};
}

std::expected<QString, CoreError> requiredString(const QJsonObject &object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        return std::unexpected(missingKey(key));
    // A lone surrogate cannot be written as UTF-8, so it could not be signed faithfully.
    if (!found->isString() || !found->toString().isValidUtf16())
        return std::unexpected(wrongType(key, Texts::tr("a text")));
    return found->toString();
}

std::expected<qint64, CoreError> requiredInteger(const QJsonObject &object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        return std::unexpected(missingKey(key));
    // toInteger falls back to the default for fractions and for numbers outside 64 bits;
    // two different defaults tell such a value from one that really is an integer.
    const QJsonValue value = *found;
    // 2.5 gives 0 and then 1, so it is refused, while 7 gives 7 twice. A quoted "7" is not a
    // number and gives the two defaults as well.
    const qint64 first = value.toInteger(0);
    const qint64 second = value.toInteger(1);
    if (!value.isDouble() || first != second)
        return std::unexpected(wrongType(key, Texts::tr("a whole number")));

    return first;
}

std::expected<std::optional<QString>, CoreError> optionalString(const QJsonObject &object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    // An absent key and a null both mean no value, while an empty text is kept as a present one.
    if (found == object.constEnd() || found->isNull())
        return std::optional<QString>();
    if (!found->isString() || !found->toString().isValidUtf16())
        return std::unexpected(wrongType(key, Texts::tr("a text")));
    return std::optional<QString>(found->toString());
}

constexpr qint64 smallestInteger = std::numeric_limits<qint64>::min();

// A number just below the smallest 64-bit integer becomes the double -2^63, which the JSON
// value then holds as that integer; only the text tells the two apart. Where a field decoded
// as the smallest integer, that integer must be written out as such.
bool writesSmallestInteger(const UpdateManifest &manifest, QByteArrayView json)
{
    // build and size are the two integer fields; when neither holds the smallest integer there is
    // nothing to settle and the text is not searched.
    if (manifest.build != smallestInteger && manifest.size != smallestInteger)
        return true;
    // The digits must follow a colon and optional white space, and the lookahead turns away a
    // longer number: -9223372036854775808.0 and -92233720368547758080 do not match. The expression
    // is built once, on first use.
    static const QRegularExpression exact(QStringLiteral(R"(:\s*-9223372036854775808(?![0-9.eE]))"));
    return exact.match(QString::fromUtf8(json)).hasMatch();
}

} // namespace

std::expected<UpdateManifest, CoreError> UpdateManifest::fromJson(QByteArrayView json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(
            CoreError{Texts::tr("The update manifest is not valid JSON: %1").arg(parseError.errorString())});
    if (!document.isObject())
        return std::unexpected(CoreError{Texts::tr("The update manifest is not a JSON object")});
    auto manifest = fromJsonObject(document.object());
    // Done here because fromJsonObject has no text to search. The error names build when that
    // field holds the smallest integer, and size otherwise.
    if (manifest && !writesSmallestInteger(*manifest, json))
        return std::unexpected(wrongType(QLatin1StringView(manifest->build == smallestInteger ? "build" : "size"),
                                         Texts::tr("a whole number")));
    return manifest;
}

std::expected<UpdateManifest, CoreError> UpdateManifest::fromJsonObject(const QJsonObject &object)
{
    // The keys are read in a fixed order and the first bad one ends the decoding, so a document
    // lacking both version and size reports version. The fields are filled in only after every key
    // has passed.
    UpdateManifest manifest;
    auto version = requiredString(object, QLatin1StringView("version"));
    if (!version)
        return std::unexpected(version.error());
    auto build = requiredInteger(object, QLatin1StringView("build"));
    if (!build)
        return std::unexpected(build.error());
    auto size = requiredInteger(object, QLatin1StringView("size"));
    if (!size)
        return std::unexpected(size.error());
    auto sha256 = requiredString(object, QLatin1StringView("sha256"));
    if (!sha256)
        return std::unexpected(sha256.error());
    auto minimumSystem = requiredString(object, QLatin1StringView("minimumSystem"));
    if (!minimumSystem)
        return std::unexpected(minimumSystem.error());
    auto notes = optionalString(object, QLatin1StringView("notes"));
    if (!notes)
        return std::unexpected(notes.error());
    auto signature = requiredString(object, QLatin1StringView("signature"));
    if (!signature)
        return std::unexpected(signature.error());

    manifest.version = *std::move(version);
    manifest.build = *build;
    manifest.size = *size;
    manifest.sha256 = *std::move(sha256);
    manifest.minimumSystem = *std::move(minimumSystem);
    manifest.notes = *std::move(notes);
    manifest.signature = *std::move(signature);
    return manifest;
}

QJsonObject UpdateManifest::toJsonObject() const
{
    // build and size go in as 64-bit integers, not as doubles, so 9007199254740993 is written
    // exactly.
    QJsonObject object{
        {QStringLiteral("version"), version},
        {QStringLiteral("build"), build},
        {QStringLiteral("size"), size},
        {QStringLiteral("sha256"), sha256},
        {QStringLiteral("minimumSystem"), minimumSystem},
        {QStringLiteral("signature"), signature},
    };
    // An empty text is still written, so it comes back as present notes and the manifest compares
    // equal after a round trip.
    if (notes)
        object.insert(QStringLiteral("notes"), *notes);
    return object;
}

QByteArray UpdateManifest::toJson() const
{
    return QJsonDocument(toJsonObject()).toJson(QJsonDocument::Indented);
}
