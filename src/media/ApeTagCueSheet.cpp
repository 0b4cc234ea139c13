#include "media/ApeTagCueSheet.h"

#include <QFile>

namespace {

constexpr qint64 footerSize = 32;
constexpr qint64 id3v1Size = 128;
// A tag larger than this holds more than a cue sheet and tags; it is not read.
constexpr quint32 largestTag = 4 * 1024 * 1024;

quint32 littleEndian32(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (int index = 3; index >= 0; --index)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
    return value;
}

// The items of a tag: each a value size, flags, a NUL-ended key and the value.
std::optional<QByteArray> cueSheetIn(QByteArrayView items, quint32 count)
{
    qsizetype at = 0;
    for (quint32 index = 0; index < count; ++index) {
        if (items.size() - at < 8)
            return std::nullopt;
        const quint32 valueSize = littleEndian32(items, at);
        const quint32 flags = littleEndian32(items, at + 4);
        at += 8;
        const qsizetype keyEnd = items.sliced(at).indexOf('\0');
        if (keyEnd < 0)
            return std::nullopt;
        const QByteArrayView key = items.sliced(at, keyEnd);
        at += keyEnd + 1;
        if (qsizetype(valueSize) > items.size() - at)
            return std::nullopt;
        const QByteArrayView value = items.sliced(at, valueSize);
        at += valueSize;
        // Bits 1 and 2 of the flags say what the value is; 0 is UTF-8 text.
        const bool text = ((flags >> 1) & 3) == 0;
        if (text && key.compare("CUESHEET", Qt::CaseInsensitive) == 0) {
            // A text item may hold several values, NUL between them: a cue sheet is the first.
            const qsizetype end = value.indexOf('\0');
            return (end < 0 ? value : value.first(end)).toByteArray();
        }
    }
    return std::nullopt;
}

} // namespace

namespace ApeTagCueSheet {

std::optional<QByteArray> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    qint64 end = file.size();
    if (end >= id3v1Size + footerSize && file.seek(end - id3v1Size) && file.read(3) == "TAG")
        end -= id3v1Size;
    if (end < footerSize || !file.seek(end - footerSize))
        return std::nullopt;
    const QByteArray footer = file.read(footerSize);
    if (footer.size() != footerSize || !footer.startsWith("APETAGEX"))
        return std::nullopt;
    const quint32 version = littleEndian32(footer, 8);
    // The size counts the items and the footer, not the header a version 2 tag may also have.
    const quint32 size = littleEndian32(footer, 12);
    const quint32 count = littleEndian32(footer, 16);
    if ((version != 1000 && version != 2000) || size < footerSize || size > largestTag || qint64(size) > end)
        return std::nullopt;
    if (!file.seek(end - size))
        return std::nullopt;
    const QByteArray items = file.read(size - footerSize);
    if (items.size() != qsizetype(size - footerSize))
        return std::nullopt;
    return cueSheetIn(items, count);
}

} // namespace ApeTagCueSheet
