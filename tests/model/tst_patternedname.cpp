// Output names made from name patterns and tags: each pattern and each hostile tag with the
// exact names it gives, the patterns refused, and names cut to the file system's limit.
#include "model/OutputNaming.h"
#include "model/PatternedName.h"
#include "settings/NamePattern.h"

#include "TestHelpers.h"

#include <QTest>

// Feeds tables of patterns and tags through parsing and name building, and compares the path
// components that come out, folders first and the file name last. Each slot ending in _data fills
// the rows for the slot of the same name, which Qt Test then runs once per row. Tags travel in
// those rows as variants, so their type is declared to the meta-type system before the tables use
// it. Further slots check the tags of a cue sheet's track, the patterns that parsing refuses, the
// presets, and the last cut that makes room for a number and an extension.
Q_DECLARE_METATYPE(MediaTags)

namespace {

// Track and disc carry totals, so "3/12" has to come out as 3 and "1/2" as 1. The letters beyond
// ASCII show that such text passes unchanged.
MediaTags album(const QString &title = str("Tïtle"))
{
    MediaTags tags;
    tags.artist = str("Ärtist");
    tags.albumArtist = str("Various");
    tags.album = str("Ålbum");
    tags.title = title;
    tags.track = str("3/12");
    tags.disc = str("1/2");
    tags.date = str("2004-05-01");
    tags.genre = str("Jazz");
    return tags;
}

// Leaves all but the title empty, for rows about a missing artist, track or genre and for rows
// about one hostile value.
MediaTags titled(const QString &title)
{
    MediaTags tags;
    tags.title = title;
    return tags;
}

// The album artist stays empty, so {albumartist} has to fall back to the artist. The fixed title
// gives the rows with a folder a plain last component.
MediaTags byArtist(const QString &artist)
{
    MediaTags tags;
    tags.artist = artist;
    tags.title = str("T");
    return tags;
}

// Counts repeats, not bytes: 150 times "é" is 150 characters but 300 bytes in UTF-8, which is what
// the limit measures.
QString repeated(const char *text, int times)
{
    return QString::fromUtf8(text).repeated(times);
}

} // namespace

class TestPatternedName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty expected list means that the pattern gives no name at all for these tags. The name
    // "source" is the fallback that patterns() passes in for every row.
    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<MediaTags>("tags");
        QTest::addColumn<bool>("replaceUnsafe");
        QTest::addColumn<QStringList>("expected");
        const QString library = str("{albumartist}/{album}/{track:02} {title}");
        QTest::newRow("file name") << str("{filename}") << album() << false << QStringList{str("source")};
        QTest::newRow("artist album track title")
            << library << album() << false << QStringList{str("Various"), str("Ålbum"), str("03 Tïtle")};
        QTest::newRow("artist - title") << str("{artist} - {title}") << album() << false
                                        << QStringList{str("Ärtist - Tïtle")};
        QTest::newRow("album artist falls back to artist")
            << str("{albumartist}") << byArtist(str("Solo")) << false << QStringList{str("Solo")};
        // The missing track leaves nothing before the space, and that space goes too: the result
        // is "source", not " source".
        QTest::newRow("title falls back to the source's name")
            << str("{track:02} {title}") << MediaTags() << false << QStringList{str("source")};
        // A width pads with zeros whether or not it is written with one: 02 makes "01" of disc 1,
        // and 3 makes "003" of track 3.
        QTest::newRow("disc and track padded")
            << str("{disc:02}-{track:3}") << album() << false << QStringList{str("01-003")};
        // The title is there but the pattern does not ask for it, so it does not step in for the
        // track.
        QTest::newRow("no track falls back") << str("{track}") << titled(str("x")) << false << QStringList();
        QTest::newRow("year of a date") << str("{year} {album}") << album() << false << QStringList{str("2004 Ålbum")};
        QTest::newRow("genre") << str("{genre}/{filename}") << album() << false
                               << QStringList{str("Jazz"), str("source")};
        QTest::newRow("a track that is no number stays text") << str("{track}") << [] {
            MediaTags tags;
            tags.track = str("A1");
            return tags;
        }() << false << QStringList{str("A1")};
        // A component that comes out empty is dropped, so the file lands one level higher instead
        // of in a folder without a name.
        QTest::newRow("missing artist leaves its folder out")
            << str("{artist}/{title}") << titled(str("T")) << false << QStringList{str("T")};
        QTest::newRow("empty name falls back") << str("{genre}") << titled(str("T")) << false << QStringList();

        // Hostile tags: none climbs, makes a folder or hides the file.
        QTest::newRow("climbing artist") << str("{artist}/{title}") << byArtist(str("../../etc")) << false
                                         << QStringList{str("___.._etc"), str("T")};
        // Dots at the start of a component become underscores one by one. In the row above, the
        // slashes are replaced as well, while the inner ".." stays, as it is no longer a component
        // of its own.
        QTest::newRow("dot dot artist") << str("{artist}/{title}") << byArtist(str("..")) << false
                                        << QStringList{str("__"), str("T")};
        // A slash from a tag is text and must not split the name; only a slash in the pattern
        // makes a folder.
        QTest::newRow("slash in a title") << str("{title}") << titled(str("a/b")) << false << QStringList{str("a_b")};
        // The backslash is replaced even with replaceUnsafe off, unlike the characters in the rows
        // further down.
        QTest::newRow("backslash in a title")
            << str("{title}") << titled(str("a\\b")) << false << QStringList{str("a_b")};
        QTest::newRow("hidden title") << str("{title}") << titled(str(".hidden")) << false
                                      << QStringList{str("_hidden")};
        // The explicit length of 8 keeps QString from ending the text at the NUL. Each control
        // character gives its own underscore, so "\r\t" becomes two.
        QTest::newRow("NUL, line breaks and tabs")
            << str("{title}") << titled(QString::fromUtf8("a\0b\nc\r\td", 8)) << false << QStringList{str("a_b_c__d")};
        QTest::newRow("unicode line separator")
            << str("{title}") << titled(QString::fromUtf8("a\u2028b\u2029c")) << false << QStringList{str("a_b_c")};
        QTest::newRow("spaces around a value")
            << str("{title}") << titled(str("  x  ")) << false << QStringList{str("x")};
        QTest::newRow("device name kept") << str("{title}") << titled(str("CON")) << false << QStringList{str("CON")};
        QTest::newRow("device name for other systems")
            << str("{title}") << titled(str("CON")) << true << QStringList{str("CON_")};
        // Windows reserves device names in any case and with any extension, so the underscore goes
        // before the dot: "nul.txt_" would still be reserved.
        QTest::newRow("device name with a dot")
            << str("{title}") << titled(str("nul.txt")) << true << QStringList{str("nul_.txt")};
        QTest::newRow("characters other systems cannot store")
            << str("{title}") << titled(str("a<b>c:d\"e|f?g*h")) << true << QStringList{str("a_b_c_d_e_f_g_h")};
        QTest::newRow("those characters kept on request")
            << str("{title}") << titled(str("a<b>c:d\"e|f?g*h")) << false << QStringList{str("a<b>c:d\"e|f?g*h")};
        // Dots and spaces are cut together from the end, in any mix: "End. ." loses all three
        // characters. The dot inside "Vol. 1" stays.
        QTest::newRow("trailing dots and spaces for other systems") << str("{album}/{title}") << [] {
            MediaTags tags;
            tags.album = str("Vol. 1...");
            tags.title = str("End. .");
            return tags;
        }() << true << QStringList{str("Vol. 1"), str("End")};
        // The leading dots have to become underscores before trailing dots are cut; the other way
        // round nothing would be left of this folder's name.
        QTest::newRow("a name of dots only for other systems")
            << str("{artist}/{title}") << byArtist(str("...")) << true << QStringList{str("___"), str("T")};
        QTest::newRow("right-to-left marks kept") << str("{title}") << titled(QString::fromUtf8("\u200Fשלום\u200F"))
                                                  << false << QStringList{QString::fromUtf8("\u200Fשלום\u200F")};
        // The family is several emoji held together by zero-width joiners. Replacing these
        // invisible characters would break it into separate people.
        QTest::newRow("emoji kept") << str("{artist} - {title}") << [] {
            MediaTags tags;
            tags.artist = QString::fromUtf8("👨‍👩‍👧");
            tags.title = QString::fromUtf8("🎵 Song");
            return tags;
        }() << false << QStringList{QString::fromUtf8("👨‍👩‍👧 - 🎵 Song")};
        // 300 bytes of two-byte letters: cut to 254 bytes, not inside a letter.
        QTest::newRow("300-byte title") << str("{title}") << titled(repeated("é", 150)) << false
                                        << QStringList{repeated("é", 127)};
        // Families of 18 bytes each: fourteen whole ones fit, none is split.
        QTest::newRow("300-byte emoji title") << str("{title}") << titled(repeated("👨‍👩‍👧", 17)) << false
                                              << QStringList{repeated("👨‍👩‍👧", 14)};
        // The limit holds for each component by itself, folders included, and one-byte letters
        // fill it exactly.
        QTest::newRow("300-byte folder") << str("{album}/{title}") << [] {
            MediaTags tags;
            tags.album = repeated("a", 300);
            tags.title = str("T");
            return tags;
        }() << false << QStringList{repeated("a", 255), str("T")};
        QTest::newRow("the pattern's own text") << str("Music/{artist} [live]") << byArtist(str("X")) << false
                                                << QStringList{str("Music"), str("X [live]")};
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(MediaTags, tags);
        QFETCH(bool, replaceUnsafe);
        QFETCH(QStringList, expected);
        const auto parsed = NamePattern::parse(pattern);
        QVERIFY2(parsed, qPrintable(parsed.error().errorDescription()));
        // The second value is the longest component in UTF-8 bytes, which the rows with 300 bytes
        // rely on.
        const PatternedName::Rules rules{replaceUnsafe, 255};
        QCOMPARE(PatternedName::components(*parsed, tags, str("source"), rules), expected);
    }

    // One track of an album file is named from its cue sheet, what the sheet lacks from the file.
    void albumTrackNamedFromItsCueSheet()
    {
        // The file's own title, artist and track number are all set and differ from the sheet's,
        // so a value taken from the wrong side shows in the name.
        MediaInfo info;
        info.tags = album(str("Whole Album"));
        AlbumTrack track;
        track.number = 4;
        track.title = str("Fourth");
        track.performer = str("Guest");
        info.albumTrack = track;
        const MediaTags tags = PatternedName::tagsOf(info);
        const auto pattern = NamePattern::parse(str("{albumartist}/{album}/{disc}-{track:02} {artist} - {title}"));
        QVERIFY(pattern);
        // Title, performer and number 4 come from the sheet; album artist, album and disc come
        // from the file.
        QCOMPARE(PatternedName::components(*pattern, tags, str("album"), {}),
                 (QStringList{str("Various"), str("Ålbum"), str("1-04 Guest - Fourth")}));
        // Without an album track or any tags, the result is simply empty tags.
        QCOMPARE(PatternedName::tagsOf(MediaInfo()), MediaTags());
    }

    // The kind travels as an int, so the enumeration needs no meta-type of its own.
    void refusedPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("kind");
        QTest::newRow("empty") << QString() << int(NamePatternError::empty);
        QTest::newRow("spaces") << str("  ") << int(NamePatternError::empty);
        QTest::newRow("not closed") << str("{title") << int(NamePatternError::unclosedField);
        // A closing brace without an opening one, and an opening brace inside an open field, count
        // as the same kind of error as a missing closing brace.
        QTest::newRow("not opened") << str("title}") << int(NamePatternError::unclosedField);
        QTest::newRow("nested") << str("{ti{tle}") << int(NamePatternError::unclosedField);
        QTest::newRow("unknown field") << str("{composer}") << int(NamePatternError::unknownField);
        QTest::newRow("field in capitals") << str("{Title}") << int(NamePatternError::unknownField);
        // The width itself is fine here; it is the title that takes none. In the next row the
        // field takes a width but "x" is not one.
        QTest::newRow("padded title") << str("{title:02}") << int(NamePatternError::badPadding);
        QTest::newRow("padding that is no width") << str("{track:x}") << int(NamePatternError::badPadding);
        // A slash at the start, at the end or next to another leaves an empty component, and all
        // three are refused alike.
        QTest::newRow("absolute") << str("/{title}") << int(NamePatternError::emptyFolder);
        QTest::newRow("ends in a folder") << str("{album}/") << int(NamePatternError::emptyFolder);
        QTest::newRow("two slashes") << str("{album}//{title}") << int(NamePatternError::emptyFolder);
        // In the pattern's own text a dot folder is an error, whereas the same dots from a tag are
        // replaced.
        QTest::newRow("climbing") << str("../{title}") << int(NamePatternError::dotFolder);
        QTest::newRow("dot folder") << str("{album}/./{title}") << int(NamePatternError::dotFolder);
    }
    void refusedPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(int, kind);
        const auto parsed = NamePattern::parse(pattern);
        QVERIFY(!parsed);
        QCOMPARE(int(parsed.error().kind()), kind);
        QVERIFY(!parsed.error().errorDescription().isEmpty());
    }

    void presetsAreValidPatterns()
    {
        // The default pattern must stay first in the list, and the second preset must be one that
        // uses tags, as the last check reads it by position.
        const QList<NamePreset> presets = NamePreset::all();
        QCOMPARE(presets.first().pattern, NamePattern::defaultPattern());
        for (const NamePreset &preset : presets)
            QVERIFY2(NamePattern::isValid(preset.pattern), qPrintable(preset.pattern));
        QVERIFY(NamePattern::parse(NamePattern::defaultPattern())->isFileName());
        QVERIFY(!NamePattern::parse(NamePattern::defaultPattern())->usesTags());
        // A pattern that contains {filename} but adds a folder or text is no longer just the
        // file's name.
        QVERIFY(!NamePattern::parse(str("{filename}/x"))->isFileName());
        QVERIFY(NamePattern::parse(presets.at(1).pattern)->usesTags());
    }

    // The output's whole name fits: the name is cut further to make room for " (n)" and the
    // extension, between characters.
    void fileNamesFitTheLimit_data()
    {
        // An n of 0 stands for a name without a number; any other n here is written as " (n)"
        // before the extension.
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << str("a") << qint64(0) << str("a.mp3");
        QTest::newRow("short numbered") << str("a") << qint64(2) << str("a (2).mp3");
        // 127 letters are 254 bytes. ".mp3" takes 4 of the 255, and the 251 left hold 125 whole
        // letters. With " (1).mp3" 8 bytes go, and the 247 left hold 123.
        QTest::newRow("long") << repeated("é", 127) << qint64(0) << repeated("é", 125) + str(".mp3");
        QTest::newRow("long numbered") << repeated("é", 127) << qint64(1) << repeated("é", 123) + str(" (1).mp3");
    }
    void fileNamesFitTheLimit()
    {
        QFETCH(QString, name);
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        const QString fileName = OutputNaming::fileName(name, n, str("mp3"), 255);
        QCOMPARE(fileName, expected);
        // Measured in UTF-8 bytes, since QString's own size counts UTF-16 units and would let "é"
        // pass at half its length.
        QVERIFY(fileName.toUtf8().size() <= 255);
    }
};

QTEST_GUILESS_MAIN(TestPatternedName)
#include "tst_patternedname.moc"
