/*
 * Checks how a cue sheet gets from raw bytes to tracks, then to sample ranges within an audio
 * file, and finally to one track's duration and tags. Most tests are a pair: a slot ending in
 * _data fills a table of rows, and the slot of the same name fetches one row at a time and
 * compares the result. The sheet tests share one sample text and a hand-built sheet that has to
 * equal it, so the two must be edited together. Positions in a sheet are counted in frames of 1/75
 * second until they are turned into samples for a given sample rate.
 */
#include "TestHelpers.h"
#include "media/CueSheet.h"
#include "media/CueTrackRef.h"

#include <QTest>

// Test tables store column values through Qt's metatype system, and these types are used as
// columns below. The macro specializes a Qt template, so it has to stay outside the unnamed
// namespace.
Q_DECLARE_METATYPE(CueSheet)
Q_DECLARE_METATYPE(CueSheetError)
Q_DECLARE_METATYPE(CuePregap)
Q_DECLARE_METATYPE(QList<CueTrackSpan>)

namespace {

// Both start and pregap are positions in frames from the beginning of the file, not lengths. A
// track with INDEX 00 at 00:12:00 and INDEX 01 at 00:13:25 is track(n, title, 1000, 900), which
// means a gap of 100 frames. An empty pregap means that the track has no INDEX 00 in the file it
// starts in.
CueTrack track(int number, const QString &title, qint64 start, std::optional<qint64> pregap = std::nullopt,
               int file = 0, const QString &performer = {})
{
    CueTrack result;
    result.number = number;
    result.title = title;
    result.start = start;
    result.pregap = pregap;
    result.file = file;
    result.performer = performer;
    return result;
}

// Besides the ordinary fields, the text holds lines for which typicalSheet() sets nothing: REM
// COMMENT, CATALOG, ISRC, FLAGS and PREGAP. They have to be read without an error. The comma in
// the second title and the spaces in the file name check that quoted text stays in one piece.
const QByteArray typicalAlbum = R"(REM GENRE "Chamber Pop"
REM DATE 1998
REM DISCNUMBER 2
REM TOTALDISCS 3
REM COMMENT "ripped"
CATALOG 0000000000000
PERFORMER "The Band"
TITLE "The Album"
SONGWRITER "Somebody"
FILE "The Band - The Album.wav" WAVE
  TRACK 01 AUDIO
    TITLE "Opening"
    PERFORMER "The Band"
    SONGWRITER "Writer One"
    ISRC XX0000000001
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE "Second, with a gap"
    FLAGS DCP
    INDEX 00 02:58:40
    INDEX 01 03:00:00
  TRACK 03 AUDIO
    TITLE "Guest"
    PERFORMER "The Band feat. Guest"
    PREGAP 00:02:00
    INDEX 01 05:10:74
)";

// The expected result of reading typicalAlbum, written out by hand so that the parser is not
// checked against itself. The rows for CRLF, UTF-16 and lower case start from it as well, so a
// changed field here affects all of them.
CueSheet typicalSheet()
{
    CueSheet sheet;
    sheet.title = QStringLiteral("The Album");
    sheet.performer = QStringLiteral("The Band");
    sheet.songwriter = QStringLiteral("Somebody");
    sheet.date = QStringLiteral("1998");
    sheet.genre = QStringLiteral("Chamber Pop");
    sheet.discNumber = 2;
    sheet.totalDiscs = 3;
    sheet.files = {QStringLiteral("The Band - The Album.wav")};
    CueTrack first = track(1, QStringLiteral("Opening"), 0, std::nullopt, 0, QStringLiteral("The Band"));
    first.songwriter = QStringLiteral("Writer One");
    // Times are minutes, seconds and frames: 02:58:40 is 178 * 75 + 40 = 13390, and 03:00:00 is
    // 13500. Track 2 has no PERFORMER line and is expected to keep an empty performer instead of
    // taking over the album's. Track 3's PREGAP 00:02:00 neither sets a pregap nor moves the
    // start, which stays at 310 * 75 + 74 = 23324.
    sheet.tracks = {first, track(2, QStringLiteral("Second, with a gap"), 3 * 60 * 75, (2 * 60 + 58) * 75 + 40),
                    track(3, QStringLiteral("Guest"), (5 * 60 + 10) * 75 + 74, std::nullopt, 0,
                          QStringLiteral("The Band feat. Guest"))};
    return sheet;
}

// Encodes by hand, byte-order mark first, so the result does not depend on the byte order of the
// machine running the test. Each QChar is one UTF-16 code unit, so a surrogate pair would come out
// as two units in the right order.
QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        // The explicit length of 1 matters: the high byte of an ASCII character is zero, and a
        // QByteArray built from a zero-terminated string would drop it. For 'T' in little-endian
        // order the bytes are 54 00.
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

} // namespace

// Qt Test runs the private slots as tests and finds a test's table by the _data suffix. Renaming
// one slot of a pair without the other leaves the test without rows to fetch from. The names and
// types given to addColumn must likewise match those in QFETCH.
class TestCueSheet : public QObject
{
    Q_OBJECT

private slots:
    void decodesByMarkThenValidity_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString accented = QStringLiteral("TITLE \"Caf\u00e9 \u00c9t\u00e9\"");
        QTest::newRow("UTF-8 without a mark") << accented.toUtf8() << accented;
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + accented.toUtf8() << accented;
        QTest::newRow("UTF-16 little-endian") << utf16(accented, true) << accented;
        QTest::newRow("UTF-16 big-endian") << utf16(accented, false) << accented;
        // The Latin-1 bytes are not valid UTF-8: E9 announces a three-byte sequence, but a space
        // follows it. That failure is what sends the decoder on to the single-byte reading.
        QTest::newRow("Latin-1") << accented.toLatin1() << accented;
        // The literal is split after \x93 because a hex escape takes in every hex digit that
        // follows, so "\x935" would be read as one escape that is too large for a char.
        QTest::newRow("Windows-1252 quotes and euro") << QByteArray("TITLE \x93"
                                                                    "5 \x80\x97 Caf\xE9\x94")
                                                      << QStringLiteral("TITLE \u201c5 \u20ac\u2014 Caf\u00e9\u201d");
        // Windows-1252 assigns no character to 0x81. The byte is expected to come through as the
        // code point of the same value, so nothing is dropped or replaced.
        QTest::newRow("undefined Windows-1252 byte kept as Latin-1")
            << QByteArray("A\x81") << QStringLiteral("A\u0081");
        // One valid sequence does not make the text UTF-8 when another byte is not.
        QTest::newRow("mostly UTF-8, one stray byte")
            << QByteArray("\xC3\xA9 \xE9") << QStringLiteral("\u00c3\u00a9 \u00e9");
        QTest::newRow("plain ASCII") << QByteArray("TRACK 01 AUDIO") << QStringLiteral("TRACK 01 AUDIO");
    }

    void decodesByMarkThenValidity()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CueSheet::decode(bytes), text);
    }

    // Bytes that are no UTF-8 but valid in Windows-1252 as well as in the encoding they were
    // written in: only the setting can tell.
    void decodesTheRestInTheChosenEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");
        const QByteArray cyrillic("TITLE \xCF\xF0\xE8\xE2\xE5\xF2"); // "Привет" in Windows-1251
        const QByteArray japanese("TITLE \x93\xFA\x96\x7B"); // "日本" in Shift-JIS
        // The same bytes appear once with "automatic" and once with the right encoding. The
        // automatic row expects the wrong-looking Windows-1252 text on purpose: CF becomes U+00CF
        // there, but U+041F when windows-1251 is chosen.
        QTest::newRow("Windows-1251, automatic")
            << cyrillic << str("automatic") << QStringLiteral("TITLE \u00cf\u00f0\u00e8\u00e2\u00e5\u00f2");
        QTest::newRow("Windows-1251, chosen")
            << cyrillic << str("windows-1251") << QStringLiteral("TITLE \u041f\u0440\u0438\u0432\u0435\u0442");
        QTest::newRow("KOI8-R, chosen") << QByteArray("TITLE \xF0\xD2\xC9\xD7\xC5\xD4") << str("KOI8-R")
                                        << QStringLiteral("TITLE \u041f\u0440\u0438\u0432\u0435\u0442");
        QTest::newRow("Shift-JIS, automatic")
            << japanese << str("automatic") << QStringLiteral("TITLE \u201c\u00fa\u2013{");
        QTest::newRow("Shift-JIS, chosen") << japanese << str("Shift_JIS") << QStringLiteral("TITLE \u65e5\u672c");
        // Latin-1 and Windows-1252 differ only in the range 80 to 9F. Byte 80 must become U+0080
        // here and the euro sign two rows down, which shows that the two names are not treated as
        // one encoding.
        QTest::newRow("Latin-1 keeps C1 controls")
            << QByteArray("A\x80") << str("ISO-8859-1") << QStringLiteral("A\u0080");
        QTest::newRow("Windows-1252 chosen") << QByteArray("A\x80") << str("windows-1252") << QStringLiteral("A\u20ac");
        // A chosen encoding applies only to bytes that are neither marked nor valid UTF-8. This
        // row and the next pick an encoding that would garble the text if it were applied first.
        QTest::newRow("valid UTF-8 whatever is chosen") << QStringLiteral("TITLE \u65e5\u672c").toUtf8()
                                                        << str("windows-1251") << QStringLiteral("TITLE \u65e5\u672c");
        QTest::newRow("byte-order mark whatever is chosen")
            << utf16(QStringLiteral("\u00c9t\u00e9"), true) << str("Shift_JIS") << QStringLiteral("\u00c9t\u00e9");
        // An unknown name is no error: the text is read as Windows-1252, just as with "automatic",
        // so 80 becomes the euro sign.
        QTest::newRow("name this Qt does not know")
            << QByteArray("A\x80") << str("x-unknown") << QStringLiteral("A\u20ac");
    }

    void decodesTheRestInTheChosenEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        QCOMPARE(CueSheet::decode(bytes, encoding), text);
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CueSheet>("sheet");

        QTest::newRow("typical album") << typicalAlbum << typicalSheet();
        {
            QByteArray bytes = typicalAlbum;
            // The raw string has bare line feeds, so the replacement yields clean CRLF pairs. The
            // UTF-16 row reuses these bytes, and so tests the decoding and the line endings
            // together.
            bytes.replace("\n", "\r\n");
            QTest::newRow("CRLF lines") << bytes << typicalSheet();
            QTest::newRow("UTF-16 with CRLF") << utf16(QString::fromUtf8(bytes), true) << typicalSheet();
        }
        {
            QByteArray bytes = typicalAlbum.toLower();
            // Commands are matched without regard to case, but values must come through as
            // written. The file name is put back in its original case, which lets the expected
            // files stay as they are, while the other texts are lowered on both sides.
            bytes.replace("the band - the album.wav", "The Band - The Album.wav");
            CueSheet sheet = typicalSheet();
            for (QString *text : {&sheet.title, &sheet.performer, &sheet.songwriter, &sheet.genre})
                *text = text->toLower();
            for (CueTrack &each : sheet.tracks) {
                each.title = each.title.toLower();
                each.performer = each.performer.toLower();
                each.songwriter = each.songwriter.toLower();
            }
            QTest::newRow("lower-case commands") << bytes << sheet;
        }
        {
            CueSheet sheet;
            sheet.title = QStringLiteral("Two Files");
            // The INDEX 01 line decides which file a track belongs to. Track 3 is opened under
            // side A, with INDEX 00 at 00:20:00, but its INDEX 01 follows the second FILE line. It
            // is therefore expected in file 1 at frame 0 with no pregap, since a position in side
            // A would mean nothing in side B. Track 4 starts at 26 * 75 + 50 = 2000, counted from
            // the start of side B.
            sheet.files = {QStringLiteral("side a.flac"), QStringLiteral("side b.flac")};
            // Track 3's gap closes side A: it stays there, and track 3 starts side B.
            sheet.tracks = {track(1, QStringLiteral("A1"), 0), track(2, QStringLiteral("A2"), 1000, 900),
                            track(3, QStringLiteral("B1"), 0, std::nullopt, 1),
                            track(4, QStringLiteral("B2"), 2000, std::nullopt, 1)};
            QTest::newRow("two files, a gap at the end of the first") << QByteArray(R"(TITLE "Two Files"
FILE "side a.flac" WAVE
TRACK 1 AUDIO
TITLE A1
INDEX 01 00:00:00
TRACK 2 AUDIO
TITLE A2
INDEX 00 00:12:00
INDEX 01 00:13:25
TRACK 3 AUDIO
TITLE B1
INDEX 00 00:20:00
FILE "side b.flac" WAVE
INDEX 01 00:00:00
TRACK 4 AUDIO
TITLE B2
INDEX 01 00:26:50
)") << sheet;
        }
        {
            // Several loose spellings in one sheet: an unquoted value runs to the end of its line,
            // the last word of FILE is the type and the rest is the name, and only the outer pair
            // of quotes is removed, which leaves Hidden "quote. "1/2" gives disc number 1. INDEX
            // 02 is accepted but does not move the start from 0.
            CueSheet sheet;
            sheet.performer = QStringLiteral("Unquoted Artist Name");
            sheet.discNumber = 1;
            sheet.totalDiscs = 2;
            sheet.files = {QStringLiteral("my album.ape")};
            sheet.tracks = {track(1, QStringLiteral("Hidden \"quote"), 0)};
            QTest::newRow("unquoted words, an unclosed quote, disc 1/2, index 02")
                << QByteArray("PERFORMER Unquoted Artist Name\nREM DISCNUMBER 1/2\nREM TOTALDISCS 2\n"
                              "FILE my album.ape WAVE\n\tTRACK 01 AUDIO\n\t\tTITLE \"Hidden \"quote\"\n"
                              "\t\tINDEX 01 00:00:00\n\t\tINDEX 02 00:01:00\n\n")
                << sheet;
        }
        {
            CueSheet sheet;
            sheet.files = {QStringLiteral("long.wav")};
            // Minutes have no upper limit, unlike seconds and frames: 123:04:05 is 7384 * 75 + 5 =
            // 553805 frames.
            sheet.tracks = {track(1, {}, 0), track(2, {}, qint64(123 * 60 + 4) * 75 + 5)};
            QTest::newRow("minutes past 99") << QByteArray("FILE long.wav WAVE\nTRACK 1 AUDIO\nINDEX 01 00:00:00\n"
                                                           "TRACK 2 AUDIO\nINDEX 01 123:04:05\n")
                                             << sheet;
        }
    }

    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(CueSheet, sheet);
        const std::expected<CueSheet, CueSheetError> read = CueSheet::read(bytes);
        QVERIFY2(read.has_value(), qPrintable(read.error().errorDescription()));
        // Fields are compared one by one first so that a failure names the field that differs. The
        // sheet's songwriter, date, genre and disc numbers rest on the comparison of whole sheets
        // at the end.
        QCOMPARE(read->title, sheet.title);
        QCOMPARE(read->performer, sheet.performer);
        QCOMPARE(read->files, sheet.files);
        // QCOMPARE leaves the test on a mismatch, so the loop below indexes both lists only when
        // they are equally long.
        QCOMPARE(read->tracks.size(), sheet.tracks.size());
        for (qsizetype index = 0; index < sheet.tracks.size(); ++index) {
            const CueTrack &got = read->tracks[index];
            const CueTrack &want = sheet.tracks[index];
            QCOMPARE(got.number, want.number);
            QCOMPARE(got.title, want.title);
            QCOMPARE(got.performer, want.performer);
            QCOMPARE(got.songwriter, want.songwriter);
            QCOMPARE(got.file, want.file);
            QCOMPARE(got.start, want.start);
            QCOMPARE(got.pregap, want.pregap);
        }
        QVERIFY(*read == sheet);
    }

    void damagedSheetsSayWhere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CueSheetError>("error");
        QTest::addColumn<QString>("message");
        const QByteArray head = "FILE a.wav WAVE\nTRACK 01 AUDIO\n";
        QTest::newRow("empty") << QByteArray() << CueSheetError::noTracks()
                               << QStringLiteral("The cue sheet lists no tracks");
        // The length is given because the data holds zero bytes; without it the array would end
        // after "fLaC" and no longer look binary.
        QTest::newRow("binary") << QByteArray("fLaC\0\0\x22", 7) << CueSheetError::notText()
                                << QStringLiteral("The cue sheet is not a text file");
        QTest::newRow("unknown command") << head + "INDEX 01 00:00:00\nBANANA 3\n"
                                         << CueSheetError::malformedLine(4)
                                         << QStringLiteral("Line 4 of the cue sheet cannot be read");
        QTest::newRow("seconds past 59") << head + "INDEX 01 00:60:00\n"
                                         << CueSheetError::malformedLine(3)
                                         << QStringLiteral("Line 3 of the cue sheet cannot be read");
        QTest::newRow("frames past 74") << head + "INDEX 01 00:00:75\n"
                                        << CueSheetError::malformedLine(3)
                                        << QStringLiteral("Line 3 of the cue sheet cannot be read");
        QTest::newRow("time with letters")
            << head + "INDEX 01 00:0x:00\n"
            << CueSheetError::malformedLine(3) << QStringLiteral("Line 3 of the cue sheet cannot be read");
        QTest::newRow("track number not a number")
            << QByteArray("FILE a.wav WAVE\nTRACK one AUDIO\n") << CueSheetError::malformedLine(2)
            << QStringLiteral("Line 2 of the cue sheet cannot be read");
        QTest::newRow("FILE without a type") << QByteArray("FILE \"a.wav\"\n") << CueSheetError::malformedLine(1)
                                             << QStringLiteral("Line 1 of the cue sheet cannot be read");
        QTest::newRow("track before any file")
            << QByteArray("TRACK 01 AUDIO\nINDEX 01 00:00:00\n") << CueSheetError::outOfOrder(1)
            << QStringLiteral("Line 1 of the cue sheet is out of order");
        QTest::newRow("index before any track")
            << QByteArray("FILE a.wav WAVE\nINDEX 01 00:00:00\n") << CueSheetError::outOfOrder(2)
            << QStringLiteral("Line 2 of the cue sheet is out of order");
        QTest::newRow("track numbers going down")
            << head + "INDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 02:00:00\n"
            << CueSheetError::outOfOrder(6) << QStringLiteral("Line 6 of the cue sheet is out of order");
        QTest::newRow("a track starting before the previous")
            << head + "INDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 00:30:00\n"
            << CueSheetError::outOfOrder(5) << QStringLiteral("Line 5 of the cue sheet is out of order");
        // Starts within one file must strictly increase, so an equal time is refused as well;
        // otherwise the first track would have no length. A new FILE line starts the count again,
        // as the two-file sheet in reads_data() shows.
        QTest::newRow("two tracks at one time")
            << head + "INDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 01:00:00\n"
            << CueSheetError::outOfOrder(5) << QStringLiteral("Line 5 of the cue sheet is out of order");
        QTest::newRow("gap after the start")
            << head + "INDEX 01 00:00:00\nINDEX 00 00:01:00\n"
            << CueSheetError::outOfOrder(4) << QStringLiteral("Line 4 of the cue sheet is out of order");
        // For a missing start the number is that of the track, not of a line. INDEX 00 alone does
        // not count as a start, and the lack is reported for track 1 even though a complete track
        // 2 follows.
        QTest::newRow("a track without a start")
            << head + "INDEX 00 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n"
            << CueSheetError::missingStart(1) << QStringLiteral("Track 1 of the cue sheet has no start (INDEX 01)");
        QTest::newRow("the last track without a start")
            << head + "INDEX 01 00:00:00\nTRACK 02 AUDIO\n"
            << CueSheetError::missingStart(2) << QStringLiteral("Track 2 of the cue sheet has no start (INDEX 01)");
        QTest::newRow("a file without tracks") << QByteArray("TITLE x\nFILE a.wav WAVE\n") << CueSheetError::noTracks()
                                               << QStringLiteral("The cue sheet lists no tracks");
    }

    void damagedSheetsSayWhere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(CueSheetError, error);
        QFETCH(QString, message);
        const std::expected<CueSheet, CueSheetError> read = CueSheet::read(bytes);
        QVERIFY(!read.has_value());
        // Kind and position are checked apart from the message, because the same number can mean a
        // line or a track depending on the kind.
        QCOMPARE(read.error().kind(), error.kind());
        QCOMPARE(read.error().where(), error.where());
        QCOMPARE(read.error().errorDescription(), message);
    }

    void spansCoverTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("file");
        QTest::addColumn<qint64>("sampleRate");
        QTest::addColumn<CuePregap>("pregap");
        QTest::addColumn<QList<CueTrackSpan>>("spans");
        // In frames, track 1 starts at 150, track 2 has its gap at 750 and its start at 900, and
        // track 3 starts at 60 * 75 + 1 = 4501. One frame is 44100 / 75 = 588 samples, or 640 at
        // 48000 Hz. At 8000 Hz, frame 4501 falls at 36008000 / 75, which is rounded down to
        // 480106.
        const QByteArray gapped = "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:02:00\nTRACK 02 AUDIO\n"
                                  "INDEX 00 00:10:00\nINDEX 01 00:12:00\nTRACK 03 AUDIO\nINDEX 01 01:00:01\n";
        // What precedes track 1's start is track 1's, so nothing of the file is lost.
        QTest::newRow("gap with the previous track")
            << gapped << 0 << qint64(44100) << CuePregap::previousTrack
            << QList<CueTrackSpan>{{0, 0, 12 * 44100}, {1, 12 * 44100, 4501 * 588}, {2, 4501 * 588, std::nullopt}};
        // Only the cut between tracks 1 and 2 moves, from 12 to 10 seconds. Track 3 has no gap, so
        // its cut is the same under both settings, and in both the spans join without a hole or an
        // overlap.
        QTest::newRow("gap with its own track")
            << gapped << 0 << qint64(44100) << CuePregap::ownTrack
            << QList<CueTrackSpan>{{0, 0, 10 * 44100}, {1, 10 * 44100, 4501 * 588}, {2, 4501 * 588, std::nullopt}};
        QTest::newRow("48 kHz") << gapped << 0 << qint64(48000) << CuePregap::previousTrack
                                << QList<CueTrackSpan>{
                                       {0, 0, 12 * 48000}, {1, 12 * 48000, 4501 * 640}, {2, 4501 * 640, std::nullopt}};
        // 8000 / 75 is not whole: a cut is rounded down, and the next track starts at that sample.
        QTest::newRow("8 kHz rounds down")
            << gapped << 0 << qint64(8000) << CuePregap::previousTrack
            << QList<CueTrackSpan>{{0, 0, 96000}, {1, 96000, 4501 * 8000 / 75}, {2, 4501 * 8000 / 75, std::nullopt}};
        const QByteArray twoFiles = "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                                    "INDEX 01 00:05:00\nFILE b.wav WAVE\nTRACK 03 AUDIO\nINDEX 01 00:00:00\n"
                                    "TRACK 04 AUDIO\nINDEX 00 00:07:00\nINDEX 01 00:08:00\n";
        // The first value of a span is the track's index in the whole sheet, from 0, so the second
        // file begins with 2. Samples count from the start of that file. An empty end means that
        // the span runs to the end of the file, whose length the sheet does not tell.
        QTest::newRow("second of two files") << twoFiles << 1 << qint64(44100) << CuePregap::previousTrack
                                             << QList<CueTrackSpan>{{2, 0, 8 * 44100}, {3, 8 * 44100, std::nullopt}};
        // Track 2 is the last one in its file, so its end is open although track 3 follows in the
        // sheet: that start lies in another file and cannot serve as an end here.
        QTest::newRow("first of two files") << twoFiles << 0 << qint64(44100) << CuePregap::ownTrack
                                            << QList<CueTrackSpan>{{0, 0, 5 * 44100}, {1, 5 * 44100, std::nullopt}};
        QTest::newRow("a file no track starts in")
            << twoFiles << 2 << qint64(44100) << CuePregap::previousTrack << QList<CueTrackSpan>{};
    }

    void spansCoverTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, file);
        QFETCH(qint64, sampleRate);
        QFETCH(CuePregap, pregap);
        QFETCH(QList<CueTrackSpan>, spans);
        const std::expected<CueSheet, CueSheetError> sheet = CueSheet::read(bytes);
        QVERIFY(sheet.has_value());
        const QList<CueTrackSpan> got = sheet->spans(file, sampleRate, pregap);
        // The sizes must agree before the loop, which also covers the row where no span is
        // expected.
        QCOMPARE(got.size(), spans.size());
        for (qsizetype index = 0; index < spans.size(); ++index) {
            QCOMPARE(got[index].track, spans[index].track);
            QCOMPARE(got[index].startSample, spans[index].startSample);
            QCOMPARE(got[index].endSample, spans[index].endSample);
        }
    }

    // A track's analysis is the album file's narrowed to the track: its length, its samples and
    // the sheet's tags; a track past the end of the file cannot be cut from it.
    void narrowsTheAnalysisToTheTrack_data()
    {
        QTest::addColumn<int>("track");
        QTest::addColumn<std::optional<double>>("duration");
        QTest::addColumn<QString>("error");
        QTest::newRow("first") << 0 << std::optional<double>(60.0) << QString();
        // The sheet ends track 2 at 2:00, but the file ends at 1:40.
        QTest::newRow("ending past the end of the file") << 1 << std::optional<double>(40.0) << QString();
        QTest::newRow("after the end of the file")
            << 2 << std::optional<double>()
            << QStringLiteral("Track 3 of the cue sheet starts after the end of the file");
    }

    void narrowsTheAnalysisToTheTrack()
    {
        QFETCH(int, track);
        QFETCH(std::optional<double>, duration);
        QFETCH(QString, error);
        // The tracks start at 0, 60 and 120 seconds, against an album of 100 seconds. That gives
        // 60 seconds for the first track, 100 - 60 = 40 for the second, and nothing to cut for the
        // third.
        const auto sheet = CueSheet::read("TITLE Album\nPERFORMER Band\nFILE a.wav WAVE\nTRACK 01 AUDIO\nTITLE One\n"
                                          "INDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE Two\nINDEX 01 01:00:00\n"
                                          "TRACK 03 AUDIO\nINDEX 01 02:00:00\n");
        QVERIFY(sheet);
        MediaInfo album;
        album.duration = 100;
        album.audio = AudioStreamInfo{};
        album.audio->sampleRate = 48000;
        // These tags are set only to be replaced: the checks at the end expect the sheet's title
        // and performer instead of the file's.
        album.tags.title = QStringLiteral("The Whole File");
        album.tags.artist = QStringLiteral("File Artist");
        const CueTrackRef ref{std::make_shared<const CueSheet>(*sheet), 0, track, {}};
        const std::expected<MediaInfo, QString> narrowed = ref.narrow(album);
        // Rows with an error text expect a failure and stop here, since there is then no value to
        // look into. The message counts tracks as the sheet does, so index 2 is reported as track
        // 3.
        if (!error.isEmpty()) {
            QVERIFY(!narrowed);
            QCOMPARE(narrowed.error(), error);
            return;
        }
        QVERIFY(narrowed);
        QCOMPARE(narrowed->duration, duration);
        QVERIFY(narrowed->albumTrack);
        // The start is given in samples at the album's rate: track index 1 begins at 60 * 48000 =
        // 2880000. Widening to qint64 first keeps the whole product in 64 bits.
        QCOMPARE(narrowed->albumTrack->startSample, qint64(track) * 60 * 48000);
        QCOMPARE(narrowed->tags.title, track == 0 ? QStringLiteral("One") : QStringLiteral("Two"));
        // Neither track has a PERFORMER line, so the artist comes from the sheet's own performer.
        // The fallback happens when narrowing, not when reading, where a track's performer stays
        // empty.
        QCOMPARE(narrowed->tags.artist, QStringLiteral("Band"));
        QCOMPARE(narrowed->tags.album, QStringLiteral("Album"));
        QCOMPARE(narrowed->tags.track, QString::number(track + 1));
    }

    void namesTheFileBesideIt_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("writtenNameExists");
        QTest::addColumn<bool>("names");
        QTest::newRow("same name") << QStringLiteral("Album.flac") << QStringLiteral("Album.flac") << true << true;
        QTest::newRow("made for the WAV, kept as FLAC")
            << QStringLiteral("Album.wav") << QStringLiteral("Album.flac") << false << true;
        // A different extension is accepted only while the written file is missing. Once Album.wav
        // exists, the sheet refers to that file, and Album.flac must not claim it too.
        QTest::newRow("the WAV is there too")
            << QStringLiteral("Album.wav") << QStringLiteral("Album.flac") << true << false;
        // Both kinds of slash must be cut off on every platform, since a sheet may have been
        // written on a different system from the one reading it.
        QTest::newRow("a Windows folder left in")
            << QStringLiteral("C:\\Rips\\Album.wav") << QStringLiteral("Album.wav") << false << true;
        QTest::newRow("a folder left in")
            << QStringLiteral("rips/Album.wav") << QStringLiteral("Album.flac") << false << true;
        QTest::newRow("another album") << QStringLiteral("Other.wav") << QStringLiteral("Album.flac") << false << false;
        QTest::newRow("case counts") << QStringLiteral("album.flac") << QStringLiteral("Album.flac") << false << false;
        // Only the last extension is dropped before comparing. Cutting at the first dot would
        // shorten "Vol. 2.wav" to "Vol" and wrongly match Vol.flac, which the next row rules out.
        QTest::newRow("dots inside the name")
            << QStringLiteral("Vol. 2.wav") << QStringLiteral("Vol. 2.flac") << false << true;
        QTest::newRow("only the part before the dot")
            << QStringLiteral("Vol. 2.wav") << QStringLiteral("Vol.flac") << false << false;
    }

    void namesTheFileBesideIt()
    {
        QFETCH(QString, written);
        QFETCH(QString, fileName);
        QFETCH(bool, writtenNameExists);
        QFETCH(bool, names);
        QCOMPARE(CueSheet::names(written, fileName, writtenNameExists), names);
    }
};

// No application object is created, so tests added here cannot rely on one or on its event loop.
// The moc output is included below because the Q_OBJECT class is defined in a source file, and it
// needs the full class definition before it.
QTEST_APPLESS_MAIN(TestCueSheet)
#include "tst_cuesheet.moc"
