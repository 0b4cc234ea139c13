// pelorin-cli over albums kept as one file with a cue sheet: each track converts to its own output
// with its own outcome line, the tracks put end to end are the album, `probe` lists the tracks, a
// folder and its album file given together give the album once, and a damaged cue sheet leaves
// the file to convert whole.
#include "CliRun.h"
#include "MediaFixtures.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Made for the WAV the album was ripped to; the album sits beside it as FLAC.
const QByteArray albumCue = "PERFORMER \"Lab\"\nTITLE \"Sines\"\nFILE \"Album.wav\" WAVE\n"
                            "  TRACK 01 AUDIO\n    TITLE \"First\"\n    INDEX 01 00:00:00\n"
                            "  TRACK 02 AUDIO\n    TITLE \"After Silence\"\n    INDEX 00 00:01:15\n"
                            "    INDEX 01 00:01:50\n"
                            "  TRACK 03 AUDIO\n    TITLE \"Mid-Tone\"\n    INDEX 01 00:02:10\n";

QByteArray decoded(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(MediaFixtures::ffmpegPath(),
                 strings({"-v", "error", "-i"}) << path << strings({"-map", "0:a:0", "-f", "s16le", "-"}));
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 ? ffmpeg.readAllStandardOutput() : QByteArray();
}

} // namespace

class TestCliAlbums : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_album; // 3.3 s: tone, silence, two tones
    int m_cases = 0;

    CliOutcome run(const QStringList &arguments) const
    {
        return runCli(arguments, m_root.filePath(QStringLiteral("home")));
    }

    // A folder holding the album as FLAC (with `cue` beside it when given) and a cover.
    QString albumFolder(const QByteArray &cue, const QString &albumFile = QStringLiteral("Album.flac"))
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1/Sines").arg(++m_cases));
        QDir().mkpath(folder);
        if (!QFile::copy(m_album, folder + QLatin1Char('/') + albumFile))
            return {};
        if (!cue.isNull() && !write(folder + QStringLiteral("/Album.cue"), cue))
            return {};
        if (!write(folder + QStringLiteral("/cover.jpg"), "jpeg"))
            return {};
        return folder;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_album = fixtures.make(
            QStringLiteral("album.flac"),
            strings({"-filter_complex",
                     "sine=f=440:d=1.2[a];anullsrc=r=44100:cl=mono,atrim=duration=0.5[b];sine=f=660:d=0.9[c];"
                     "sine=f=880:d=0.7[d];[a][b][c][d]concat=n=4:v=0:a=1,pan=stereo|c0=c0|c1=-0.5*c0",
                     "-c:a", "flac"}));
        QVERIFY(!m_album.isEmpty());
    }

    void tracksConvertEachToItsOwnOutput_data()
    {
        QTest::addColumn<QString>("albumName");
        QTest::addColumn<QString>("embeddedIn"); // the codec whose file holds the sheet; empty: a .cue beside
        QTest::newRow("cue sheet beside the album") << QStringLiteral("Album.flac") << QString();
        QTest::newRow("cue sheet in a FLAC album's tags") << QStringLiteral("Album.flac") << QStringLiteral("flac");
        QTest::newRow("cue sheet in a WavPack album's APE tag")
            << QStringLiteral("Album.wv") << QStringLiteral("wavpack");
    }

    void tracksConvertEachToItsOwnOutput()
    {
        QFETCH(QString, albumName);
        QFETCH(QString, embeddedIn);
        QString folder;
        if (!embeddedIn.isEmpty()) {
            folder = albumFolder({});
            QVERIFY(!folder.isEmpty());
            QVERIFY(QFile::remove(folder + QStringLiteral("/Album.flac")));
            // The sheet travels in the file's CUESHEET tag: a Vorbis comment in FLAC, an APE tag
            // item in WavPack, as ffmpeg writes them. The album is lossless either way.
            QProcess ffmpeg;
            ffmpeg.start(MediaFixtures::ffmpegPath(),
                         strings({"-v", "error", "-i"})
                             << m_album << QStringLiteral("-c:a") << embeddedIn << QStringLiteral("-metadata")
                             << QStringLiteral("CUESHEET=") + QString::fromUtf8(albumCue)
                             << folder + QLatin1Char('/') + albumName);
            QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        } else {
            folder = albumFolder(albumCue);
            QVERIFY(!folder.isEmpty());
        }
        const QString album = folder + QLatin1Char('/') + albumName;

        const CliOutcome probe = run({QStringLiteral("probe"), album});
        QCOMPARE(probe.exitCode, 0);
        QCOMPARE(probe.lines().size(), 3);
        for (int number = 1; number <= 3; ++number)
            QVERIFY2(probe.lines().at(number - 1).startsWith(album + QStringLiteral("#0%1\t").arg(number)),
                     probe.out.constData());
        QVERIFY2(probe.lines().at(1).endsWith(QStringLiteral("\tLab - After Silence")), probe.out.constData());

        // The folder and the album file in it: the album once, as its three tracks.
        const QString out = QFileInfo(folder).path() + QStringLiteral("/out");
        const CliOutcome convert = run({QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("wav"),
                                        QStringLiteral("-q"), QStringLiteral("-o"), out, folder, album});
        QVERIFY2(convert.exitCode == 0, convert.err.constData());
        const QList<QStringList> done = convert.withStatus(QStringLiteral("done"));
        QCOMPARE(done.size(), 3);
        QMap<QString, QString> outputs;
        for (const QStringList &fields : done)
            outputs.insert(fields.at(1), fields.at(2));
        QCOMPARE(
            outputs.keys(),
            QStringList({album + QStringLiteral("#01"), album + QStringLiteral("#02"), album + QStringLiteral("#03")}));
        QByteArray joined;
        for (const QString &output : std::as_const(outputs))
            joined += decoded(output);
        const QByteArray whole = decoded(album);
        QVERIFY(!whole.isEmpty());
        QVERIFY2(joined == whole, "the tracks put end to end differ from the album");

        // The cover follows the music; the cue sheet describes a file that was not written.
        const QStringList copied = QDir(out + QStringLiteral("/Sines")).entryList(QDir::Files);
        QVERIFY2(copied.contains(QStringLiteral("cover.jpg")), qPrintable(copied.join(QLatin1Char(' '))));
        QVERIFY2(!copied.contains(QStringLiteral("Album.cue")), qPrintable(copied.join(QLatin1Char(' '))));

        // Run again, each track finds its own output and is not converted twice.
        const CliOutcome again =
            run({QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("wav"), QStringLiteral("-q"),
                 QStringLiteral("--skip-existing"), QStringLiteral("-o"), out, folder});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        QVERIFY(again.withStatus(QStringLiteral("done")).isEmpty());
        QMap<QString, QString> skipped;
        for (const QStringList &fields : again.withStatus(QStringLiteral("skipped")))
            skipped.insert(fields.at(1), fields.at(2));
        QCOMPARE(skipped, outputs);
    }

    void damagedCueSheetLeavesTheFileWhole()
    {
        const QString folder = albumFolder(QByteArray(albumCue).replace("00:02:10", "00:02:99"));
        QVERIFY(!folder.isEmpty());
        const QString album = folder + QStringLiteral("/Album.flac");
        const CliOutcome convert =
            run({QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("wav"), QStringLiteral("-q"), folder});
        QVERIFY2(convert.exitCode == 0, convert.err.constData());
        const QList<QStringList> done = convert.withStatus(QStringLiteral("done"));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(1), album);
        QCOMPARE(decoded(done.first().at(2)), decoded(album));
        QVERIFY2(convert.err.contains("skipped: " + QFile::encodeName(folder)
                                      + "/Album.cue: Line 13 of the cue sheet cannot be read"),
                 convert.err.constData());
    }

    // A name pattern reads the track's tags from the sheet, not the album file's.
    void namePatternTakesTheSheetsTags()
    {
        const QString folder = albumFolder(albumCue);
        QVERIFY(!folder.isEmpty());
        const QString out = QFileInfo(folder).path() + QStringLiteral("/out");
        const CliOutcome convert =
            run({QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("flac"), QStringLiteral("-q"),
                 QStringLiteral("--name"), QStringLiteral("{albumartist}/{album}/{track:02} {title}"),
                 QStringLiteral("-o"), out, folder + QStringLiteral("/Album.flac")});
        QVERIFY2(convert.exitCode == 0, convert.err.constData());
        QStringList names;
        for (const QStringList &fields : convert.withStatus(QStringLiteral("done")))
            names << QDir(out).relativeFilePath(fields.at(2));
        names.sort();
        QCOMPARE(
            names,
            QStringList({QStringLiteral("Lab/Sines/01 First.flac"), QStringLiteral("Lab/Sines/02 After Silence.flac"),
                         QStringLiteral("Lab/Sines/03 Mid-Tone.flac")}));
    }

    // A sheet written in Windows-1251 whose bytes are valid Windows-1252 too: by default it reads
    // as Windows-1252, so its FILE line names no file here and the album stays whole; with the
    // encoding given, the sheet names the album and titles its tracks in Cyrillic.
    void cueSheetEncodingDecides_data()
    {
        const QStringList cyrillic{QStringLiteral("\u041f\u0435\u0440\u0432\u0430\u044f"),
                                   QStringLiteral("\u0422\u0438\u0448\u0438\u043d\u0430"),
                                   QStringLiteral("\u0422\u0440\u0435\u0442\u044c\u044f")};
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("titles"); // empty: the album stays whole
        QTest::newRow("automatic") << QStringList() << QStringList();
        QTest::newRow("automatic, named") << strings({"--cue-encoding", "automatic"}) << QStringList();
        QTest::newRow("Windows-1251") << strings({"--cue-encoding", "windows-1251"}) << cyrillic;
        QTest::newRow("Windows-1251, in capitals") << strings({"--cue-encoding", "WINDOWS-1251"}) << cyrillic;
    }

    void cueSheetEncodingDecides()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, titles);
        // "Альбом", "Первая", "Тишина", "Третья" in Windows-1251.
        const QByteArray cue = "PERFORMER \"Lab\"\nFILE \"\xC0\xEB\xFC\xE1\xEE\xEC.wav\" WAVE\n"
                               "  TRACK 01 AUDIO\n    TITLE \"\xCF\xE5\xF0\xE2\xE0\xFF\"\n    INDEX 01 00:00:00\n"
                               "  TRACK 02 AUDIO\n    TITLE \"\xD2\xE8\xF8\xE8\xED\xE0\"\n    INDEX 01 00:01:50\n"
                               "  TRACK 03 AUDIO\n    TITLE \"\xD2\xF0\xE5\xF2\xFC\xFF\"\n    INDEX 01 00:02:10\n";
        const QString albumName = QStringLiteral("\u0410\u043b\u044c\u0431\u043e\u043c.flac");
        const QString folder = albumFolder(cue, albumName);
        QVERIFY(!folder.isEmpty());
        const QString album = folder + QLatin1Char('/') + albumName;

        const CliOutcome probe = run(QStringList{QStringLiteral("probe")} << options << album);
        QCOMPARE(probe.exitCode, 0);
        const QStringList lines = probe.lines();
        if (titles.isEmpty()) {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(album + QLatin1Char('\t')), probe.out.constData());
            return;
        }
        QCOMPARE(lines.size(), titles.size());
        for (qsizetype index = 0; index < titles.size(); ++index) {
            QVERIFY2(lines.at(index).startsWith(album + QStringLiteral("#0%1\t").arg(index + 1)),
                     probe.out.constData());
            QVERIFY2(lines.at(index).endsWith(QStringLiteral("\tLab - ") + titles.at(index)), probe.out.constData());
        }

        // Converting reads the sheet the same way: each track named by its Cyrillic title.
        const QString out = QFileInfo(folder).path() + QStringLiteral("/out");
        const CliOutcome convert = run(
            QStringList{QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("wav"), QStringLiteral("-q"),
                        QStringLiteral("--name"), QStringLiteral("{track:02} {title}"), QStringLiteral("-o"), out}
            << options << folder);
        QVERIFY2(convert.exitCode == 0, convert.err.constData());
        QStringList names;
        for (const QStringList &fields : convert.withStatus(QStringLiteral("done")))
            names << QFileInfo(fields.at(2)).fileName();
        names.sort();
        QCOMPARE(names,
                 QStringList({QStringLiteral("01 ") + titles.at(0) + QStringLiteral(".wav"),
                              QStringLiteral("02 ") + titles.at(1) + QStringLiteral(".wav"),
                              QStringLiteral("03 ") + titles.at(2) + QStringLiteral(".wav")}));
    }

    // One file per track: each file is its track already, and keeps its name.
    void oneFilePerTrackStaysAsItIs()
    {
        const QString folder = albumFolder("FILE \"01 First.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                           "FILE \"02 Second.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n",
                                           QStringLiteral("01 First.flac"));
        QVERIFY(!folder.isEmpty());
        const CliOutcome convert =
            run({QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("wav"), QStringLiteral("-q"), folder});
        QVERIFY2(convert.exitCode == 0, convert.err.constData());
        const QList<QStringList> done = convert.withStatus(QStringLiteral("done"));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(1), folder + QStringLiteral("/01 First.flac"));
        QCOMPARE(QFileInfo(done.first().at(2)).fileName(), QStringLiteral("01 First.wav"));
    }
};

QTEST_GUILESS_MAIN(TestCliAlbums)
#include "tst_clialbums.moc"
