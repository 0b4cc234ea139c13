// The pure parts of converting a library: which files are companions, how a cue sheet is
// rewritten, how a shard is named and how files fall into shards.
#include "model/CompanionFiles.h"
#include "model/ShardSelection.h"

#include <QHash>
#include <QTest>

// Feeds literal inputs to the companion, cue sheet and shard functions and compares what comes
// back, without touching the disk. Qt Test runs a slot ending in _data first, then calls the slot
// of the same name once per row, so the columns declared there must match the QFETCH names and
// types. The shard key test has no table: it builds its shards through the parser whose accepted
// forms are checked separately, then puts the same keys to each of them. The slots share no state.
class TestLibraryPieces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void companionNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("companion");
        QTest::newRow("cover jpg") << QStringLiteral("cover.jpg") << true;
        QTest::newRow("upper case folder png") << QStringLiteral("FOLDER.PNG") << true;
        QTest::newRow("front jpeg") << QStringLiteral("Front.jpeg") << true;
        // Extra letters after the known stem are accepted here, whereas coverage.jpg below must
        // fail, so one prefix rule cannot serve both names.
        QTest::newRow("albumart with suffix") << QStringLiteral("AlbumArtSmall.jpg") << true;
        QTest::newRow("lyrics") << QStringLiteral("01 Song.LRC") << true;
        QTest::newRow("cue sheet") << QStringLiteral("Album.cue") << true;
        QTest::newRow("cover as text") << QStringLiteral("cover.txt") << false;
        QTest::newRow("back image") << QStringLiteral("back.jpg") << false;
        QTest::newRow("coverage image") << QStringLiteral("coverage.jpg") << false;
        QTest::newRow("log") << QStringLiteral("rip.log") << false;
        // Nothing stands before the dot, so the extension alone must not make a companion.
        QTest::newRow("bare extension") << QStringLiteral(".cue") << false;
    }
    void companionNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, companion);
        QCOMPARE(CompanionFiles::isCompanion(name), companion);
    }

    void cueRewrite_data()
    {
        QTest::addColumn<QByteArray>("cue");
        QTest::addColumn<QByteArray>("expected");
        // The map holds album.flac in lower case, so Album.FLAC is found only if case is folded.
        // The type word changes with the name, and the CRLF endings stay.
        QTest::newRow("converted file renamed, case ignored")
            << QByteArray("FILE \"Album.FLAC\" WAVE\r\n  TRACK 01 AUDIO\r\n")
            << QByteArray("FILE \"album.mp3\" MP3\r\n  TRACK 01 AUDIO\r\n");
        // other.wav is not in the map, so its stem is kept and the extension passed in is
        // appended. The result gains quotes, while the lower-case keyword stays as written.
        QTest::newRow("unquoted name of a file converted elsewhere")
            << QByteArray("file other.wav WAVE\n") << QByteArray("file \"other.mp3\" MP3\n");
        QTest::newRow("name without extension kept")
            << QByteArray("FILE \"image\" BINARY\n") << QByteArray("FILE \"image\" BINARY\n");
        // The byte f6 is not valid UTF-8 here, so decoding and encoding the whole sheet would
        // damage it.
        QTest::newRow("other lines and encodings untouched")
            << QByteArray("PERFORMER \"Bj\xf6rk\"\nTITLE x\n") << QByteArray("PERFORMER \"Bj\xf6rk\"\nTITLE x\n");
        // Swapping the extension would give a.mp3; the name in the map has to win.
        QTest::newRow("collision output name")
            << QByteArray("FILE \"a.wav\" WAVE\n") << QByteArray("FILE \"a (1).mp3\" MP3\n");
        // Editors on Windows start UTF-8 files with a byte-order mark: it stays, the line is read.
        QTest::newRow("byte-order mark before the first FILE line") << QByteArray("\xEF\xBB\xBF"
                                                                                  "FILE \"Album.flac\" WAVE\n")
                                                                    << QByteArray("\xEF\xBB\xBF"
                                                                                  "FILE \"album.mp3\" MP3\n");
    }
    void cueRewrite()
    {
        QFETCH(QByteArray, cue);
        QFETCH(QByteArray, expected);
        // Keys are lower case. other.wav and image are absent on purpose, so their rows exercise
        // names the map does not know.
        const QHash<QString, QString> renamed{{QStringLiteral("album.flac"), QStringLiteral("album.mp3")},
                                              {QStringLiteral("a.wav"), QStringLiteral("a (1).mp3")}};
        QCOMPARE(CompanionFiles::rewriteCue(cue, renamed, QStringLiteral("mp3")), expected);
    }

    void shardSpecs_data()
    {
        QTest::addColumn<QString>("shard");
        QTest::addColumn<bool>("valid");
        QTest::newRow("first of three") << QStringLiteral("1/3") << true;
        QTest::newRow("last of three") << QStringLiteral("3/3") << true;
        QTest::newRow("only shard") << QStringLiteral("1/1") << true;
        // Indexes count from 1, so 0/3 is refused and 3/3 is the last valid one.
        QTest::newRow("zero index") << QStringLiteral("0/3") << false;
        QTest::newRow("index beyond count") << QStringLiteral("4/3") << false;
        QTest::newRow("zero shards") << QStringLiteral("1/0") << false;
        QTest::newRow("negative") << QStringLiteral("-1/3") << false;
        QTest::newRow("no slash") << QStringLiteral("3") << false;
        QTest::newRow("spaces") << QStringLiteral("1 / 3") << false;
        // The count does not fit in 32 bits and must be refused, not wrapped to some smaller
        // number.
        QTest::newRow("huge") << QStringLiteral("1/99999999999") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void shardSpecs()
    {
        QFETCH(QString, shard);
        QFETCH(bool, valid);
        // Only acceptance is compared; the parsed index and count are not looked at.
        QCOMPARE(ShardSelection::parse(shard).has_value(), valid);
    }

    // Every key lands in exactly one shard, and the hash is fixed: shards started on different
    // machines, or by different builds, agree.
    void everyKeyInOneShard()
    {
        QList<ShardSelection> shards;
        // The text form counts from 1 but the list from 0, so shard 1/3 sits at position 0.
        for (int k = 1; k <= 3; ++k)
            shards << *ShardSelection::parse(QStringLiteral("%1/3").arg(k));
        QList<int> sizes(3, 0);
        for (int i = 0; i < 300; ++i) {
            const QString key = QStringLiteral("Artist/Album %1/track").arg(i);
            // Zero owners would mean a key no shard handles, two a key handled twice.
            int owners = 0;
            for (int k = 0; k < 3; ++k)
                if (shards.at(k).contains(key)) {
                    ++owners;
                    ++sizes[k];
                }
            QCOMPARE(owners, 1);
        }
        // An even split of 300 keys is 100 per shard; requiring at least 51 allows for chance but
        // catches a lopsided hash.
        for (const int size : sizes)
            QVERIFY2(size > 50, "a shard got almost nothing");
        // A different hash could still pass the checks above, so one value is pinned.
        QCOMPARE(ShardSelection::hash(QStringLiteral("/a")), Q_UINT64_C(0x6a50dc8584134c7d));
    }
};

QTEST_GUILESS_MAIN(TestLibraryPieces)
#include "tst_librarypieces.moc"
