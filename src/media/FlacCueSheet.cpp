/*
 * Finds the cue sheet text in a FLAC file by hopping from one metadata block header to the next
 * until the comment block turns up, then searching that block's entries. Failed opens, short reads
 * and lengths that overrun the block all end as an absent value.
 */
#include "media/FlacCueSheet.h"

#include <QFile>

namespace {

// A cue sheet longer than this is no cue sheet; the comment block is read whole.
constexpr quint32 largestCommentBlock = 4 * 1024 * 1024;

// The caller must have checked that four bytes exist at `at`. Bytes 10 01 00 00 (hex) give 0x110,
// or 272.
quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int index = 3; index >= 0; --index)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
    return value;
}

std::optional<QByteArray> cueSheetIn(const QByteArray &block)
{
    qsizetype at = 0;
    const auto take = [&](qsizetype count) {
        // Compares with what remains rather than adding to `at`, so a huge length cannot overflow
        // the position.
        if (count < 0 || block.size() - at < count)
            return false;
        at += count;
        return true;
    };
    // Skips the vendor text; its length is read only once the first `take` has proved those four
    // bytes exist.
    if (!take(4) || !take(littleEndian32(block, 0)) || !take(4))
        return std::nullopt;
    const quint32 count = littleEndian32(block, at - 4);
    for (quint32 index = 0; index < count; ++index) {
        if (!take(4))
            return std::nullopt;
        const qsizetype length = littleEndian32(block, at - 4);
        const qsizetype start = at;
        if (!take(length))
            return std::nullopt;
        const QByteArray comment = block.sliced(start, length);
        const qsizetype equals = comment.indexOf('=');
        // `equals > 0` drops entries with no "=" or no name before it. The first match wins.
        if (equals > 0 && comment.first(equals).compare("CUESHEET", Qt::CaseInsensitive) == 0)
            return comment.sliced(equals + 1);
    }
    return std::nullopt;
}

} // namespace

namespace FlacCueSheet {

std::optional<QByteArray> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != "fLaC")
        return std::nullopt;
    while (true) {
        const QByteArray header = file.read(4);
        if (header.size() != 4)
            return std::nullopt;
        const auto type = static_cast<unsigned char>(header[0]) & 0x7F;
        const bool last = static_cast<unsigned char>(header[0]) & 0x80;
        // Block lengths are 24-bit big-endian, unlike the little-endian numbers inside the comment
        // block.
        const quint32 length = (quint32(static_cast<unsigned char>(header[1])) << 16)
            | (quint32(static_cast<unsigned char>(header[2])) << 8) | static_cast<unsigned char>(header[3]);
        constexpr int vorbisComment = 4;
        if (type == vorbisComment) {
            if (length > largestCommentBlock)
                return std::nullopt;
            const QByteArray block = file.read(length);
            return block.size() == qsizetype(length) ? cueSheetIn(block) : std::nullopt;
        }
        if (last || !file.seek(file.pos() + length))
            return std::nullopt;
    }
}

} // namespace FlacCueSheet
