#include "media/CueSheet.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252's characters for 0x80..0x9F; the five bytes it leaves undefined keep Latin-1's.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        text[at] = byte >= 0x80 && byte < 0xA0 ? QChar(windows1252High[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *valid = nullptr)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

// The words of one line: quoted strings whole (without their quotes), anything else up to a space.
QStringList words(QStringView line)
{
    QStringList result;
    qsizetype at = 0;
    while (true) {
        while (at < line.size() && line[at].isSpace())
            ++at;
        if (at == line.size())
            return result;
        if (line[at] == QLatin1Char('"')) {
            const qsizetype end = line.indexOf(QLatin1Char('"'), at + 1);
            // An unclosed quote runs to the end of the line, as rippers that forget it mean.
            const qsizetype stop = end < 0 ? line.size() : end;
            result << line.sliced(at + 1, stop - at - 1).toString();
            at = end < 0 ? line.size() : end + 1;
            continue;
        }
        const qsizetype start = at;
        while (at < line.size() && !line[at].isSpace())
            ++at;
        result << line.sliced(start, at - start).toString();
    }
}

// MM:SS:FF (frames of 1/75 s; minutes may pass 99) as frames.
std::optional<qint64> frames(const QString &time)
{
    const QStringList parts = time.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    std::array<qint64, 3> values{};
    for (int index = 0; index < 3; ++index) {
        const QString &part = parts[index];
        if (part.isEmpty() || part.size() > 6)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        values[index] = part.toLongLong();
    }
    if (values[1] >= 60 || values[2] >= 75)
        return std::nullopt;
    return (values[0] * 60 + values[1]) * 75 + values[2];
}

std::optional<int> number(const QString &text, int lowest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return value;
}

// The text after the first `skip` words of `line`: quoted, it loses its outer quotes only, so a
// quote inside (`"Hidden "Track""`) stays; unquoted, its spaces stay as written.
QString textAfter(QStringView line, int skip)
{
    QStringView rest = line.trimmed();
    for (int word = 0; word < skip; ++word) {
        qsizetype at = 0;
        while (at < rest.size() && !rest[at].isSpace())
            ++at;
        rest = rest.sliced(at).trimmed();
    }
    if (rest.startsWith(QLatin1Char('"'))) {
        rest = rest.sliced(1);
        if (rest.endsWith(QLatin1Char('"')))
            rest.chop(1);
    }
    return rest.toString();
}

// The name a FILE line gives, without the folders a ripper may have left in it.
QString baseName(const QString &written)
{
    const qsizetype slash = std::max(written.lastIndexOf(QLatin1Char('/')), written.lastIndexOf(QLatin1Char('\\')));
    return written.sliced(slash + 1);
}

QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.first(dot) : name;
}

class Reader
{
public:
    std::expected<CueSheet, CueSheetError> read(const QString &text)
    {
        if (text.contains(QChar(0)))
            return std::unexpected(CueSheetError::notText());
        const QStringList lines = QString(text)
                                      .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                      .split(QRegularExpression(QStringLiteral("[\r\n]")));
        for (qsizetype index = 0; index < lines.size(); ++index) {
            m_line = int(index + 1);
            m_text = lines[index];
            const QStringList line = words(m_text);
            if (line.isEmpty())
                continue;
            if (const std::optional<CueSheetError> error = command(line))
                return std::unexpected(*error);
        }
        if (const std::optional<CueSheetError> error = closeTrack())
            return std::unexpected(*error);
        if (m_sheet.tracks.isEmpty())
            return std::unexpected(CueSheetError::noTracks());
        return m_sheet;
    }

private:
    CueSheetError malformed() const { return CueSheetError::malformedLine(m_line); }

    std::optional<CueSheetError> command(const QStringList &line)
    {
        const QString keyword = line[0].toUpper();
        if (keyword == QLatin1String("REM"))
            return remark(line);
        if (keyword == QLatin1String("TITLE") || keyword == QLatin1String("PERFORMER")
            || keyword == QLatin1String("SONGWRITER")) {
            if (line.size() < 2)
                return malformed();
            text(keyword) = textAfter(m_text, 1);
            return std::nullopt;
        }
        if (keyword == QLatin1String("FILE")) {
            // FILE "name" TYPE; a name left unquoted may hold spaces.
            if (line.size() < 3)
                return malformed();
            m_sheet.files << line.sliced(1, line.size() - 2).join(QLatin1Char(' '));
            return std::nullopt;
        }
        if (keyword == QLatin1String("TRACK"))
            return track(line);
        if (keyword == QLatin1String("INDEX"))
            return index(line);
        // What describes the disc or a track without changing where anything is or is called;
        // PREGAP and POSTGAP are silence a burner adds, not part of the file.
        static const QStringList ignored{QStringLiteral("CATALOG"), QStringLiteral("CDTEXTFILE"),
                                         QStringLiteral("FLAGS"),   QStringLiteral("ISRC"),
                                         QStringLiteral("PREGAP"),  QStringLiteral("POSTGAP")};
        if (ignored.contains(keyword))
            return std::nullopt;
        return malformed();
    }

    QString &text(const QString &keyword)
    {
        const bool album = !m_track;
        if (keyword == QLatin1String("TITLE"))
            return album ? m_sheet.title : m_track->title;
        if (keyword == QLatin1String("PERFORMER"))
            return album ? m_sheet.performer : m_track->performer;
        return album ? m_sheet.songwriter : m_track->songwriter;
    }

    std::optional<CueSheetError> remark(const QStringList &line)
    {
        if (line.size() < 3)
            return std::nullopt;
        const QString key = line[1].toUpper();
        const QString value = textAfter(m_text, 2);
        if (key == QLatin1String("DATE"))
            m_sheet.date = value;
        else if (key == QLatin1String("GENRE"))
            m_sheet.genre = value;
        else if (key == QLatin1String("DISCNUMBER") || key == QLatin1String("TOTALDISCS")) {
            // "1/2" is written too.
            const std::optional<int> count = number(line[2].section(QLatin1Char('/'), 0, 0), 1);
            if (!count)
                return malformed();
            (key == QLatin1String("DISCNUMBER") ? m_sheet.discNumber : m_sheet.totalDiscs) = count;
        }
        return std::nullopt;
    }

    std::optional<CueSheetError> track(const QStringList &line)
    {
        if (line.size() < 2)
            return malformed();
        const std::optional<int> trackNumber = number(line[1], 1);
        if (!trackNumber)
            return malformed();
        if (const std::optional<CueSheetError> error = closeTrack())
            return error;
        if (m_sheet.files.isEmpty() || (!m_sheet.tracks.isEmpty() && *trackNumber <= m_sheet.tracks.last().number))
            return CueSheetError::outOfOrder(m_line);
        m_track = CueTrack{};
        m_track->number = *trackNumber;
        m_pregapFile = -1;
        m_hasStart = false;
        return std::nullopt;
    }

    std::optional<CueSheetError> index(const QStringList &line)
    {
        if (line.size() < 3)
            return malformed();
        const std::optional<int> indexNumber = number(line[1], 0);
        const std::optional<qint64> time = frames(line[2]);
        if (!indexNumber || !time)
            return malformed();
        if (!m_track)
            return CueSheetError::outOfOrder(m_line);
        const int file = int(m_sheet.files.size() - 1);
        // Within one file, times never go back: not from one index to the next, nor from a track
        // to the one after it.
        if (file == m_lastFile && *time < m_lastTime)
            return CueSheetError::outOfOrder(m_line);
        m_lastFile = file;
        m_lastTime = *time;
        if (*indexNumber == 0) {
            if (m_hasStart)
                return CueSheetError::outOfOrder(m_line);
            m_track->pregap = *time;
            m_pregapFile = file;
        } else if (*indexNumber == 1) {
            if (m_hasStart)
                return CueSheetError::outOfOrder(m_line);
            // Two tracks cannot start at one time: the first would hold nothing.
            if (!m_sheet.tracks.isEmpty() && m_sheet.tracks.last().file == file && *time <= m_sheet.tracks.last().start)
                return CueSheetError::outOfOrder(m_line);
            m_track->start = *time;
            m_track->file = file;
            m_hasStart = true;
            // A gap left at the end of the previous file stays there.
            if (m_pregapFile != file)
                m_track->pregap.reset();
        } else if (!m_hasStart) {
            return CueSheetError::outOfOrder(m_line);
        }
        return std::nullopt;
    }

    std::optional<CueSheetError> closeTrack()
    {
        if (!m_track)
            return std::nullopt;
        if (!m_hasStart)
            return CueSheetError::missingStart(m_track->number);
        m_sheet.tracks << *m_track;
        m_track.reset();
        return std::nullopt;
    }

    CueSheet m_sheet;
    std::optional<CueTrack> m_track;
    bool m_hasStart = false;
    int m_pregapFile = -1;
    int m_lastFile = -1;
    qint64 m_lastTime = 0;
    int m_line = 0;
    QString m_text; // the line being read, as written
};

} // namespace

QString CueSheet::decode(const QByteArray &bytes, const QString &encoding)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    bool valid = false;
    QString text = decodeWith(QStringConverter::Utf8, bytes, &valid);
    if (valid)
        return text;
    if (encoding == QLatin1String("ISO-8859-1"))
        return decodeWith(QStringConverter::Latin1, bytes);
    // Windows-1252 is read the same way whether chosen or by default; a name this Qt cannot
    // decode (a preference written by a build with more encodings) falls back to it too.
    if (encoding != CueSheetEncoding::automatic() && encoding != QLatin1String("windows-1252")) {
        QStringDecoder chosen(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (chosen.isValid())
            return chosen.decode(bytes);
    }
    return fromWindows1252(bytes);
}

std::expected<CueSheet, CueSheetError> CueSheet::read(const QByteArray &bytes, const QString &encoding)
{
    return readText(decode(bytes, encoding));
}

std::expected<CueSheet, CueSheetError> CueSheet::readText(const QString &text)
{
    return Reader().read(text);
}

bool CueSheet::names(const QString &written, const QString &fileName, bool writtenNameExists)
{
    const QString name = baseName(written);
    if (name == fileName)
        return true;
    return !writtenNameExists && !name.isEmpty() && withoutExtension(name) == withoutExtension(fileName);
}

QList<CueTrackSpan> CueSheet::spans(int file, qint64 sampleRate, CuePregap pregap) const
{
    QList<CueTrackSpan> result;
    for (qsizetype index = 0; index < tracks.size(); ++index) {
        const CueTrack &track = tracks[index];
        if (track.file != file)
            continue;
        const qint64 startFrame = pregap == CuePregap::ownTrack && track.pregap ? *track.pregap : track.start;
        // 75 frames a second divide every CD-related rate; elsewhere the sample is rounded down,
        // the same way on both sides of a cut.
        const qint64 sample = result.isEmpty() ? 0 : startFrame * sampleRate / 75;
        if (!result.isEmpty())
            result.last().endSample = sample;
        result << CueTrackSpan{int(index), sample, std::nullopt};
    }
    return result;
}
