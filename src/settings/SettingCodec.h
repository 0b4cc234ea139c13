/*
 * Translates preference values to and from the QVariants that the JSON store holds, with one
 * stateless specialization per type. Each `decode` tests the variant's own type before reading it,
 * because QVariant's conversions would quietly turn one kind into another. Enumerations then go
 * through the raw-value functions of their headers, so the stored spelling is defined there. The
 * general template is only declared, so using a type that has no specialization fails to compile.
 */
#pragma once

#include "settings/OptionEnums.h"
#include "settings/OutputFormat.h"
#include "settings/OutputLocation.h"
#include "settings/UnsafeCharacters.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <limits>
#include <optional>

// How a preference of type T is kept in the JSON store. `decode` accepts only the stored form
// (a number is not a boolean, a text is not a number) and gives nothing for anything else, so the
// setting falls back to its default; `encode` gives the stored form.
template<typename T>
struct SettingCodec;

namespace SettingCodecDetail {

// Looks at the type the variant holds, not at whether it could be converted. A double is refused
// even when its value is whole, such as 3.0.
inline bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

// An empty text is still a text and is returned as such; only another type gives nothing. Without
// the test, `toString` would turn the number 12 into "12".
inline std::optional<QString> text(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace SettingCodecDetail

template<>
struct SettingCodec<bool>
{
    static std::optional<bool> decode(const QVariant &value)
    {
        // `toBool` alone would also accept the number 1 or the text "true".
        if (value.typeId() != QMetaType::Bool)
            return std::nullopt;
        return value.toBool();
    }
    static QVariant encode(bool value) { return value; }
};

template<>
struct SettingCodec<int>
{
    static std::optional<int> decode(const QVariant &value)
    {
        if (!SettingCodecDetail::isInteger(value))
            return std::nullopt;
        const qlonglong number = value.toLongLong();
        // The comparison is made in 64 bits, before narrowing. A stored 2147483648 is one above
        // the largest 32-bit int and gives nothing, where a bare cast would wrap it to
        // -2147483648.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    static QVariant encode(int value) { return value; }
};

template<>
struct SettingCodec<qint64>
{
    static std::optional<qint64> decode(const QVariant &value)
    {
        if (!SettingCodecDetail::isInteger(value))
            return std::nullopt;
        return value.toLongLong();
    }
    // Naming `qlonglong` gives the variant the type LongLong, one of those `isInteger` accepts.
    static QVariant encode(qint64 value) { return QVariant::fromValue<qlonglong>(value); }
};

template<>
struct SettingCodec<QString>
{
    static std::optional<QString> decode(const QVariant &value) { return SettingCodecDetail::text(value); }
    static QVariant encode(const QString &value) { return value; }
};

// Binary values (a window's geometry) are kept as Base64 text: JSON has no bytes.
template<>
struct SettingCodec<QByteArray>
{
    static std::optional<QByteArray> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        if (!stored)
            return std::nullopt;
        // By default Qt skips characters outside the Base64 alphabet and returns whatever bytes
        // remain; this option makes a damaged text fail instead. The bytes 01 02 03 are stored as
        // "AQID" and come back the same, and an empty text decodes to an empty array, not to
        // nothing.
        auto bytes = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return std::nullopt;
        return *bytes;
    }
    static QVariant encode(const QByteArray &value) { return QString::fromLatin1(value.toBase64()); }
};

// A moment, kept in UTC as ISO 8601 text with milliseconds.
template<>
struct SettingCodec<QDateTime>
{
    static std::optional<QDateTime> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        if (!stored)
            return std::nullopt;
        // A text with an offset keeps its moment: "2024-05-01T12:00:00.000+02:00" becomes 10:00
        // UTC below. A text without a zone is read as local time before it is converted.
        const QDateTime time = QDateTime::fromString(*stored, Qt::ISODateWithMs);
        if (!time.isValid())
            return std::nullopt;
        return time.toUTC();
    }
    static QVariant encode(const QDateTime &value)
    {
        // An invalid time becomes an empty text, which `decode` refuses, so it reads back as
        // nothing.
        return value.isValid() ? value.toUTC().toString(Qt::ISODateWithMs) : QString();
    }
};

template<>
struct SettingCodec<OutputFormat>
{
    static std::optional<OutputFormat> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        // Two ways lead to nothing here: the variant is no text, or the lookup does not give a
        // format for it.
        return stored ? OutputFormat::fromRawValue(*stored) : std::nullopt;
    }
    static QVariant encode(OutputFormat value) { return value.rawValue(); }
};

template<>
struct SettingCodec<VideoResolution>
{
    static std::optional<VideoResolution> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        return stored ? videoResolutionFromRawValue(*stored) : std::nullopt;
    }
    static QVariant encode(VideoResolution value) { return rawValue(value); }
};

template<>
struct SettingCodec<AudioSampleRate>
{
    static std::optional<AudioSampleRate> decode(const QVariant &value)
    {
        // The rate is kept as a number, so the text "48000" is refused before any lookup.
        if (!SettingCodecDetail::isInteger(value))
            return std::nullopt;
        return audioSampleRateFromRawValue(value.toLongLong());
    }
    // For the value to be read back, `rawValue` has to give one of the integer types that
    // `isInteger` lists.
    static QVariant encode(AudioSampleRate value) { return rawValue(value); }
};

template<>
struct SettingCodec<AudioChannels>
{
    static std::optional<AudioChannels> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        return stored ? audioChannelsFromRawValue(*stored) : std::nullopt;
    }
    static QVariant encode(AudioChannels value) { return rawValue(value); }
};

template<>
struct SettingCodec<ReplayGainMode>
{
    static std::optional<ReplayGainMode> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        return stored ? replayGainModeFromRawValue(*stored) : std::nullopt;
    }
    static QVariant encode(ReplayGainMode value) { return rawValue(value); }
};

template<>
struct SettingCodec<LoudnessTarget>
{
    static std::optional<LoudnessTarget> decode(const QVariant &value)
    {
        if (!SettingCodecDetail::isInteger(value))
            return std::nullopt;
        return loudnessTargetFromRawValue(value.toLongLong());
    }
    static QVariant encode(LoudnessTarget value) { return rawValue(value); }
};

template<>
struct SettingCodec<OutputLocation>
{
    static std::optional<OutputLocation> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        if (!stored)
            return std::nullopt;
        // Unlike the other enumerations, an unknown text does not give nothing: anything but the
        // raw value of `customFolder` is read as `sourceFolder`. Only a value that is no text
        // leaves the choice to the setting's default.
        return *stored == rawValue(OutputLocation::customFolder) ? OutputLocation::customFolder
                                                                 : OutputLocation::sourceFolder;
    }
    static QVariant encode(OutputLocation value) { return rawValue(value); }
};

template<>
struct SettingCodec<UnsafeCharacters>
{
    static std::optional<UnsafeCharacters> decode(const QVariant &value)
    {
        const auto stored = SettingCodecDetail::text(value);
        // The match is exact, case included: "keep" is found, "Keep" gives nothing.
        return stored ? unsafeCharactersFromRawValue(*stored) : std::nullopt;
    }
    static QVariant encode(UnsafeCharacters value) { return rawValue(value); }
};

// A dictionary of texts; a single value of another type discards the whole dictionary.
template<>
struct SettingCodec<QMap<QString, QString>>
{
    static std::optional<QMap<QString, QString>> decode(const QVariant &value)
    {
        if (value.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        QMap<QString, QString> texts;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // With {"a": "x", "b": 3} the result is nothing, not a map holding only "a". An empty
            // dictionary passes and gives an empty map.
            if (it.value().typeId() != QMetaType::QString)
                return std::nullopt;
            texts.insert(it.key(), it.value().toString());
        }
        return texts;
    }
    static QVariant encode(const QMap<QString, QString> &value)
    {
        // Rebuilt as a QVariantMap because `decode` tests for exactly that type; a variant holding
        // the typed map would be refused.
        QVariantMap stored;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            stored.insert(it.key(), it.value());
        return stored;
    }
};
