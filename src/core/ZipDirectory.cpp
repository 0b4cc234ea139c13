/*
 * Lists the entry names of a zip in the order their data lies in the file, refusing it when the
 * central directory and a local header disagree on a name. names() finds the end record by
 * scanning back from the end of the file, switches to the zip64 records when a field is saturated,
 * loads the central directory into memory and follows each record to its local header. Offsets and
 * lengths come from the file itself, so they are checked against the file or buffer size before
 * use.
 */
#include "core/ZipDirectory.h"

#include "base/RetryOnInterrupt.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace ZipDirectory {
namespace {

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(UpdateArchive)
};

constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 zip64EndSignature = 0x06064b50;
constexpr quint32 zip64LocatorSignature = 0x07064b50;
constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 localSignature = 0x04034b50;
constexpr qint64 endRecordSize = 22;
constexpr qint64 maximumCommentSize = 0xFFFF;

std::unexpected<QString> unreadable()
{
    return std::unexpected(Texts::tr("the zip directory cannot be read"));
}

// Exactly `size` bytes at `offset`, or none.
std::optional<QByteArray> readAt(int fd, qint64 offset, qint64 size)
{
    // Refusing negative offsets here lets callers subtract without checking first, as
    // zip64Directory does for a record near the start of the file.
    if (offset < 0 || size < 0)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        // pread leaves the descriptor's position alone, so whoever reads the archive sequentially
        // is not disturbed. It may return fewer bytes than asked, hence the loop; 0 means the file
        // ended early.
        const ssize_t count = Posix::retryOnInterrupt(
            [&] { return ::pread(fd, bytes.data() + done, size_t(size - done), off_t(offset + done)); });
        if (count <= 0)
            return std::nullopt;
        done += count;
    }
    return bytes;
}

// Reads `width` bytes, at most 8, lowest byte first: 50 4b 05 06 gives 0x06054b50. The caller
// makes sure they lie within `bytes`.
quint64 little(const QByteArray &bytes, qsizetype at, int width)
{
    quint64 value = 0;
    for (int index = width - 1; index >= 0; --index)
        value = (value << 8) | quint8(bytes.at(at + index));
    return value;
}

// What an end record claims about the central directory; names() compares it with the file size
// and the entry limit before relying on it.
struct Directory
{
    quint64 entries = 0;
    quint64 size = 0;
    quint64 offset = 0;
};

std::optional<Directory> zip64Directory(int fd, qint64 endAt)
{
    // The 20-byte locator sits directly before the ordinary end record, which starts at `endAt`.
    const auto locator = readAt(fd, endAt - 20, 20);
    if (!locator || little(*locator, 0, 4) != zip64LocatorSignature)
        return std::nullopt;
    // Capping the offset at `endAt` keeps the conversion to qint64 from turning negative; a capped
    // read meets the ordinary end record, whose signature does not match.
    const auto end = readAt(fd, qint64(std::min<quint64>(little(*locator, 8, 8), quint64(endAt))), 56);
    if (!end || little(*end, 0, 4) != zip64EndSignature)
        return std::nullopt;
    return Directory{little(*end, 32, 8), little(*end, 40, 8), little(*end, 48, 8)};
}

// The end record is the one whose comment runs exactly to the end of the file.
std::optional<Directory> directory(int fd, qint64 fileSize)
{
    // The comment length is a 16-bit field, so the record starts within the last 22 + 65535 =
    // 65557 bytes.
    const qint64 tail = std::min(fileSize, endRecordSize + maximumCommentSize);
    const auto bytes = readAt(fd, fileSize - tail, tail);
    if (!bytes)
        return std::nullopt;
    for (qsizetype at = bytes->size() - endRecordSize; at >= 0; --at) {
        // In a 1000-byte file with a 5-byte comment the record is at 973, as 973 + 22 + 5 = 1000.
        // Signature bytes elsewhere normally fail this sum.
        if (little(*bytes, at, 4) != endSignature || at + endRecordSize + qint64(little(*bytes, at + 20, 2)) != tail)
            continue;
        const Directory plain{little(*bytes, at + 10, 2), little(*bytes, at + 12, 4), little(*bytes, at + 16, 4)};
        // A field with all bits set means the real value is in the zip64 record.
        if (plain.entries == 0xFFFF || plain.size == 0xFFFFFFFF || plain.offset == 0xFFFFFFFF)
            return zip64Directory(fd, fileSize - tail + at);
        return plain;
    }
    return std::nullopt;
}

// The local header offset of a central record, from its zip64 extra field when it is too large.
std::optional<quint64> localOffset(const QByteArray &record, qsizetype at, qsizetype nameLength, qsizetype extraLength)
{
    const quint64 offset = little(record, at + 42, 4);
    if (offset != 0xFFFFFFFF)
        return offset;
    qsizetype field = at + 46 + nameLength;
    const qsizetype end = field + extraLength;
    while (field + 4 <= end) {
        const quint64 id = little(record, field, 2);
        const qsizetype length = qsizetype(little(record, field + 2, 2));
        // A field running past the extra data would make the reads below leave the record.
        if (field + 4 + length > end)
            return std::nullopt;
        if (id == 0x0001) {
            // Only the values the record marks as too large are here, in this order.
            qsizetype value = field + 4;
            // Uncompressed size (24) and compressed size (20) come before the offset, 8 bytes
            // each; with both marked, the offset starts 16 bytes into the field's data.
            for (const qsizetype marked : {qsizetype(24), qsizetype(20)}) {
                if (little(record, at + marked, 4) == 0xFFFFFFFF)
                    value += 8;
            }
            if (value + 8 > field + 4 + length)
                return std::nullopt;
            return little(record, value, 8);
        }
        field += 4 + length;
    }
    return std::nullopt;
}

} // namespace

std::expected<QList<QByteArray>, QString> names(int fd, qint64 entryLimit)
{
    struct stat status
    {};
    if (::fstat(fd, &status) != 0 || status.st_size < endRecordSize)
        return unreadable();
    const qint64 fileSize = status.st_size;
    const auto found = directory(fd, fileSize);
    // Subtracting instead of adding offset and size avoids wraparound with huge zip64 values.
    if (!found || found->offset > quint64(fileSize) || found->size > quint64(fileSize) - found->offset)
        return unreadable();
    // Checked before the directory is loaded. The text shows the full limit; only the number that
    // selects the plural form is capped to int.
    if (found->entries > quint64(entryLimit))
        return std::unexpected(Texts::tr("more than %1 entries", nullptr,
                                         int(std::min<qint64>(entryLimit, std::numeric_limits<int>::max())))
                                   .arg(entryLimit));
    const auto records = readAt(fd, qint64(found->offset), qint64(found->size));
    if (!records)
        return unreadable();

    QList<std::pair<quint64, QByteArray>> entries;
    qsizetype at = 0;
    for (quint64 index = 0; index < found->entries; ++index) {
        if (at + 46 > records->size() || little(*records, at, 4) != centralSignature)
            return unreadable();
        const qsizetype nameLength = qsizetype(little(*records, at + 28, 2));
        const qsizetype extraLength = qsizetype(little(*records, at + 30, 2));
        const qsizetype commentLength = qsizetype(little(*records, at + 32, 2));
        // Must precede localOffset(), which reads the name and extra field without checking them
        // against the buffer.
        if (at + 46 + nameLength + extraLength + commentLength > records->size())
            return unreadable();
        const QByteArray name = records->mid(at + 46, nameLength);
        const auto offset = localOffset(*records, at, nameLength, extraLength);
        if (!offset || *offset > quint64(fileSize))
            return unreadable();
        const auto header = readAt(fd, qint64(*offset), 30);
        if (!header || little(*header, 0, 4) != localSignature)
            return unreadable();
        const auto localName = readAt(fd, qint64(*offset) + 30, qint64(little(*header, 26, 2)));
        if (!localName)
            return unreadable();
        // Raw bytes are compared; decoding serves only the message.
        if (*localName != name)
            return std::unexpected(Texts::tr("the zip directory names %1 where the entry itself names %2")
                                       .arg(QFile::decodeName(name), QFile::decodeName(*localName)));
        entries.append({*offset, name});
        at += 46 + nameLength + extraLength + commentLength;
    }
    // Records sharing an offset have both matched the same local name, so their order among
    // themselves makes no difference.
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QByteArray> result;
    result.reserve(entries.size());
    for (auto &entry : entries)
        result.append(std::move(entry.second));
    return result;
}

} // namespace ZipDirectory
