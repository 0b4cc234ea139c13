/*
 * Decodes an ffprobe JSON report into optional typed fields in one pass, with a single error check
 * at the end. `decode` parses the text and passes the values to one Reader, which checks their
 * JSON types and holds the first error; `readStream` uses that same Reader for one element of the
 * streams array. Once an error is set, reads return nothing and the loops end, so half-filled
 * structures can exist on the way, but `decode` then returns the error in their place. Position
 * texts such as "streams[0].tags.title" are built along the way, so the message names the exact
 * value.
 */
#include "media/ProbeOutput.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariant>

#include <cmath>

namespace {

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ProbeOutput)
};

// Reads typed values out of the report; the first mismatch is remembered and every later
// read is skipped, so the caller checks `error` once at the end.
class Reader
{
public:
    std::optional<ProbeOutputError> error;

    bool failed() const { return error.has_value(); }

    // Both texts go in through one `arg` call, which fills the placeholders in a single pass.
    // `where` can contain a tag's key taken from the report, and with two chained calls a "%2"
    // inside that key would be replaced too.
    void fail(const QString &where, const QString &expectedType)
    {
        failWith(Texts::tr("The analysis report is not valid: %1 should be %2.").arg(where, expectedType));
    }

    // Later messages are dropped, so a caller may report a failure again after a read has already
    // done so, and the first, more exact one stays.
    void failWith(const QString &message)
    {
        if (!error)
            error = ProbeOutputError{message};
    }

    // Missing and null both mean absent; anything else must have the right type.
    static bool absent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

    // An empty result means absent or failed; `failed()` tells the two apart.
    std::optional<QString> string(const QJsonValue &value, const QString &where)
    {
        if (failed() || absent(value))
            return std::nullopt;
        if (!value.isString()) {
            fail(where, Texts::tr("a string"));
            return std::nullopt;
        }
        return value.toString();
    }

    std::optional<double> number(const QJsonValue &value, const QString &where)
    {
        if (failed() || absent(value))
            return std::nullopt;
        if (!value.isDouble()) {
            fail(where, Texts::tr("a number"));
            return std::nullopt;
        }
        return value.toDouble();
    }

    std::optional<qint64> integer(const QJsonValue &value, const QString &where)
    {
        if (failed() || absent(value))
            return std::nullopt;
        // A text "2", a fraction 2.5 and a number beyond 64 bits all come back empty from
        // `exactInteger`, so they share one message.
        if (const auto exact = exactInteger(value))
            return exact;
        fail(where, Texts::tr("a whole number within 64 bits"));
        return std::nullopt;
    }

    // `present` is set on every call, so one variable can serve several reads. It separates an
    // absent value from an empty object `{}`, since both return an empty QJsonObject.
    QJsonObject object(const QJsonValue &value, const QString &where, bool &present)
    {
        present = false;
        if (failed() || absent(value))
            return {};
        if (!value.isObject()) {
            fail(where, Texts::tr("an object"));
            return {};
        }
        present = true;
        return value.toObject();
    }

    QJsonArray array(const QJsonValue &value, const QString &where, bool &present)
    {
        present = false;
        if (failed() || absent(value))
            return {};
        if (!value.isArray()) {
            fail(where, Texts::tr("an array"));
            return {};
        }
        present = true;
        return value.toArray();
    }

    // `readOne` points to one of this class's own read methods, so the entries get the same type
    // checks and messages as single fields. An empty object gives an empty map, while an absent
    // one gives no map.
    template<typename T, typename ReadOne>
    std::optional<QMap<QString, T>> map(const QJsonValue &value, const QString &where, ReadOne readOne)
    {
        bool present = false;
        const QJsonObject object = this->object(value, where, present);
        if (!present)
            return std::nullopt;
        QMap<QString, T> result;
        for (auto it = object.begin(); it != object.end() && !failed(); ++it) {
            const QString entryWhere = where + QLatin1Char('.') + it.key();
            // Inside a map an entry's value is required: null is not a value of its type.
            if (it.value().isNull()) {
                failWith(Texts::tr("The analysis report is not valid: %1 should not be null.").arg(entryWhere));
                break;
            }
            // Null was turned away above, so an empty result here means the read failed, and the
            // loop condition then ends the walk.
            if (auto entry = (this->*readOne)(it.value(), entryWhere))
                result.insert(it.key(), *entry);
        }
        // The entries read before the bad one are dropped with it.
        if (failed())
            return std::nullopt;
        return result;
    }

private:
    // Gives the number as a qint64 only when nothing is lost by it: 2 passes, 2.5 does not.
    static std::optional<qint64> exactInteger(const QJsonValue &value)
    {
        if (!value.isDouble())
            return std::nullopt;
        // The variant holds a LongLong when Qt stored the number as an integer. Going through a
        // double instead would round large values: 9007199254740993 would come back as
        // 9007199254740992.
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return variant.toLongLong();
        const double number = value.toDouble();
        // 2^63 is exactly representable; everything below it converts without overflow.
        constexpr double limit = 9223372036854775808.0;
        // The range is lopsided because -2^63 fits a qint64 and 2^63 does not. The test must come
        // before the cast, which is undefined for a double out of range.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -limit || number >= limit)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
};

// Reads one element of the streams array; `where` is its position, such as "streams[0]". On an
// error the stream returned is incomplete, and the caller must look at the Reader before using it.
ProbeOutput::Stream readStream(Reader &reader, const QJsonObject &object, const QString &where)
{
    auto at = [&](const char *key) { return where + QLatin1Char('.') + QLatin1String(key); };
    auto value = [&](const char *key) { return object.value(QLatin1String(key)); };

    ProbeOutput::Stream stream;
    // The index is tested for absence here because `integer` accepts a missing value without an
    // error, and the stream would then keep the default index 0 as if the report had said so.
    const QJsonValue index = value("index");
    if (Reader::absent(index)) {
        reader.fail(at("index"), Texts::tr("present"));
        return stream;
    }
    if (const auto number = reader.integer(index, at("index")))
        stream.index = *number;
    // From here on each key may be missing. The first wrong type stops the rest: with "channels":
    // "2" the error names streams[0].channels, and the later fields stay empty.
    stream.codec_type = reader.string(value("codec_type"), at("codec_type"));
    stream.codec_name = reader.string(value("codec_name"), at("codec_name"));
    stream.sample_rate = reader.string(value("sample_rate"), at("sample_rate"));
    stream.channels = reader.integer(value("channels"), at("channels"));
    stream.channel_layout = reader.string(value("channel_layout"), at("channel_layout"));
    stream.sample_fmt = reader.string(value("sample_fmt"), at("sample_fmt"));
    stream.bits_per_raw_sample = reader.string(value("bits_per_raw_sample"), at("bits_per_raw_sample"));
    stream.bits_per_sample = reader.integer(value("bits_per_sample"), at("bits_per_sample"));
    stream.width = reader.integer(value("width"), at("width"));
    stream.height = reader.integer(value("height"), at("height"));
    stream.avg_frame_rate = reader.string(value("avg_frame_rate"), at("avg_frame_rate"));
    stream.r_frame_rate = reader.string(value("r_frame_rate"), at("r_frame_rate"));
    stream.duration = reader.string(value("duration"), at("duration"));
    stream.nb_frames = reader.string(value("nb_frames"), at("nb_frames"));
    stream.disposition = reader.map<qint64>(value("disposition"), at("disposition"), &Reader::integer);
    stream.tags = reader.map<QString>(value("tags"), at("tags"), &Reader::string);

    bool present = false;
    const QJsonArray sideData = reader.array(value("side_data_list"), at("side_data_list"), present);
    if (present) {
        QList<ProbeOutput::SideData> list;
        for (qsizetype i = 0; i < sideData.size() && !reader.failed(); ++i) {
            const QString elementWhere = at("side_data_list") + QStringLiteral("[%1]").arg(i);
            bool isObject = false;
            const QJsonObject element = reader.object(sideData.at(i), elementWhere, isObject);
            // A null element counts as absent and sets no error in `object`, so it is reported
            // here. For an element of another wrong type the error is already set and this call
            // changes nothing.
            if (!isObject) {
                reader.fail(elementWhere, Texts::tr("an object"));
                break;
            }
            // An element without a rotation is still appended, with an empty value, so the list
            // keeps the length and order of the report's array.
            list.append(
                {reader.number(element.value(QLatin1String("rotation")), elementWhere + QStringLiteral(".rotation"))});
        }
        stream.side_data_list = list;
    }
    return stream;
}

} // namespace

// Text that is not JSON and JSON of the wrong shape give different messages; the first includes
// the offset where parsing stopped.
std::expected<ProbeOutput, ProbeOutputError> ProbeOutput::decode(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(ProbeOutputError{Texts::tr("The analysis report is not valid JSON: %1 at offset %2.")
                                                    .arg(parseError.errorString())
                                                    .arg(parseError.offset)});
    // An array is valid JSON at the top level too, but has no keys to read.
    if (!document.isObject())
        return std::unexpected(
            ProbeOutputError{Texts::tr("The analysis report is not valid: the document should be an object.")});

    Reader reader;
    const QJsonObject root = document.object();
    ProbeOutput output;

    bool present = false;
    const QJsonArray streams = reader.array(root.value(QLatin1String("streams")), QStringLiteral("streams"), present);
    if (present) {
        QList<Stream> list;
        list.reserve(streams.size());
        for (qsizetype i = 0; i < streams.size() && !reader.failed(); ++i) {
            const QString where = QStringLiteral("streams[%1]").arg(i);
            bool isObject = false;
            const QJsonObject object = reader.object(streams.at(i), where, isObject);
            // As with side data, [null] passes through `object` without an error and has to be
            // refused here, as "streams[0] should be an object".
            if (!isObject) {
                reader.fail(where, Texts::tr("an object"));
                break;
            }
            list.append(readStream(reader, object, where));
        }
        output.streams = list;
    }

    // `object` resets `present`, so the result of the streams read does not carry over. After a
    // failed stream it is false and the format is skipped.
    const QJsonObject format = reader.object(root.value(QLatin1String("format")), QStringLiteral("format"), present);
    if (present) {
        // The braces evaluate their elements from left to right, so with several bad values the
        // first in this order is the one reported.
        output.format = Format{
            reader.string(format.value(QLatin1String("format_name")), QStringLiteral("format.format_name")),
            reader.string(format.value(QLatin1String("duration")), QStringLiteral("format.duration")),
            reader.map<QString>(format.value(QLatin1String("tags")), QStringLiteral("format.tags"), &Reader::string)};
    }

    // This check must stay after the last read: until it has passed, `output` may be incomplete.
    if (reader.error)
        return std::unexpected(*reader.error);
    return output;
}
