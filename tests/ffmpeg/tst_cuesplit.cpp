// An album kept as one file is cut into its tracks by its cue sheet on real ffmpeg: the decoded
// tracks put end to end are the decoded album, sample for sample, whether a cut falls in silence
// or in the middle of a tone, and each track carries the cue sheet's tags.
#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/FFmpegJob.h"
#include "media/AlbumTrack.h"
#include "media/MediaProbe.h"

#include "MediaFixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// Test data columns hold their values by metatype, which is how a CuePregap gets through addColumn
// and QFETCH.
Q_DECLARE_METATYPE(CuePregap)

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Tone, silence, tone, then two tones with no silence between them: the gaps before tracks 2 and
// 4 are silent and sounding, and track 3 starts in the middle of a tone.
const QByteArray albumCue = R"(REM GENRE "Test Tones"
REM DATE 2024
REM DISCNUMBER 2
PERFORMER "Lab"
TITLE "Sines"
FILE "album.wav" WAVE
  TRACK 01 AUDIO
    TITLE "First"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE "After Silence"
    PERFORMER "Lab and Guest"
    INDEX 00 00:01:15
    INDEX 01 00:01:50
  TRACK 03 AUDIO
    TITLE "Mid-Tone"
    SONGWRITER "Someone"
    INDEX 01 00:02:10
  TRACK 04 AUDIO
    TITLE "Élan"
    INDEX 00 00:02:40
    INDEX 01 00:02:61
)";

// Runs a program to its end and returns what it wrote to standard output. A failure gives an empty
// array after a warning with the program's own error text, so callers that need output must check
// for empty: a successful run that prints nothing looks the same.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false both when the program never started and when 60 seconds ran out. It
    // has to come first, because the exit status and code mean something only once the process has
    // ended.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// The file's samples as signed 32-bit interleaved stereo at its own rate: what any decoder of it
// gives, whatever the format kept.
QByteArray decoded(const QString &path)
{
    // Raw s32le has no header, so the outputs of several calls can be joined and compared byte by
    // byte. Mapping 0:a:0 leaves out a cover or other stream.
    return run(MediaFixtures::ffmpegPath(),
               {s("-v"), s("error"), s("-i"), path, s("-map"), s("0:a:0"), s("-c:a"), s("pcm_s32le"), s("-f"),
                s("s32le"), s("-")});
}

// The file's tags, and its audio stream's where Ogg keeps them, keys in lower case.
QJsonObject tagsOf(const QString &path)
{
    // With a:0 selected, the streams array holds the first audio stream at most, which is why its
    // first element can be taken below without looking at its type.
    const QByteArray report = run(MediaFixtures::ffprobePath(),
                                  {s("-v"), s("error"), s("-print_format"), s("json"), s("-show_format"),
                                   s("-show_streams"), s("-select_streams"), s("a:0"), path});
    const QJsonObject root = QJsonDocument::fromJson(report).object();
    QJsonObject tags;
    // The stream's tags are inserted after the container's, so where both have a key the stream's
    // value replaces the other. Lower-casing makes TITLE and title the same key.
    for (const QJsonObject &found : {root[s("format")].toObject()[s("tags")].toObject(),
                                     root[s("streams")].toArray().first().toObject()[s("tags")].toObject()})
        for (auto entry = found.begin(); entry != found.end(); ++entry)
            tags.insert(entry.key().toLower(), entry.value());
    return tags;
}

} // namespace

// Each test function takes its rows from the function of the same name with _data. The files of
// all rows go into the directory of the one m_fixtures object, so output names must differ between
// rows and between tests.
class TestCueSplit : public QObject
{
    Q_OBJECT

    MediaFixtures m_fixtures;

    // The album at `sampleRate` in `codec`, as `name`, with 24-bit samples for FLAC's deeper case.
    QString makeAlbum(const QString &name, int sampleRate, const QStringList &encoding)
    {
        const QString rate = QString::number(sampleRate);
        // The parts last 1.2, 0.5, 0.9 and 0.7 seconds, 3.3 in all, with joins at 1.2, 1.7 and
        // 2.6. The cue sheet counts 75 frames a second: 00:01:15 is 1.2 s, where the silence
        // begins, and 00:02:10 is 2.133 s, inside the 660 Hz tone. The right channel is the left
        // one inverted at half level, so swapped or merged channels would show up in the
        // comparison.
        const QString graph = QStringLiteral("sine=f=440:d=1.2:r=%1[a];anullsrc=r=%1:cl=mono,atrim=duration=0.5[b];"
                                             "sine=f=660:d=0.9:r=%1[c];sine=f=880:d=0.7:r=%1[d];"
                                             "[a][b][c][d]concat=n=4:v=0:a=1,pan=stereo|c0=c0|c1=-0.5*c0")
                                  .arg(rate);
        return m_fixtures.make(name, QStringList{s("-filter_complex"), graph} + encoding);
    }

private slots:
    // When this fails, Qt Test skips the other test functions, so none of them has to handle an
    // empty ffmpeg path.
    void initTestCase() { QVERIFY2(!MediaFixtures::ffmpegPath().isEmpty(), "ffmpeg is needed"); }

    void tracksPutEndToEndAreTheAlbum_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<QString>("format");
        QTest::addColumn<CuePregap>("pregap");
        // True merges the four argument lists into one ffmpeg run with four outputs; false runs
        // ffmpeg once per track.
        QTest::addColumn<bool>("oneRun");
        const QStringList flac{s("-c:a"), s("flac")};
        const QStringList wav{s("-c:a"), s("pcm_s16le")};
        // FLAC takes samples deeper than 16 bits in 32-bit form, so the raw sample size has to say
        // that 24 of the bits count.
        const QStringList flac24{s("-c:a"), s("flac"), s("-sample_fmt"), s("s32"), s("-bits_per_raw_sample"), s("24")};
        QTest::newRow("FLAC to WAV") << s("album.flac") << 44100 << flac << s("wav") << CuePregap::previousTrack
                                     << false;
        QTest::newRow("FLAC to FLAC, in one run")
            << s("album.flac") << 44100 << flac << s("flac") << CuePregap::previousTrack << true;
        // With ownTrack, track 2 begins at its INDEX 00, frame 90, and not at INDEX 01, frame 125.
        // The gap moves to another file but the joined samples must stay the same.
        QTest::newRow("WAV to FLAC, gaps with their own tracks")
            << s("album.wav") << 44100 << wav << s("flac") << CuePregap::ownTrack << false;
        QTest::newRow("24-bit 48 kHz FLAC to FLAC")
            << s("album48.flac") << 48000 << flac24 << s("flac") << CuePregap::previousTrack << false;
        QTest::newRow("WAV to WAV, in one run")
            << s("album.wav") << 44100 << wav << s("wav") << CuePregap::previousTrack << true;
    }

    void tracksPutEndToEndAreTheAlbum()
    {
        QFETCH(QString, album);
        QFETCH(int, sampleRate);
        QFETCH(QStringList, encoding);
        QFETCH(QString, format);
        QFETCH(CuePregap, pregap);
        QFETCH(bool, oneRun);

        const QString source = makeAlbum(album, sampleRate, encoding);
        QVERIFY(!source.isEmpty());
        // The probe is a coroutine; waitFor keeps the event loop going until it has a result, so
        // the test can go on in a straight line.
        const auto info = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(source), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
        QVERIFY(info);
        const auto sheet = CueSheet::read(albumCue);
        QVERIFY(sheet);
        // Cue frames become sample positions here: one frame is 44100 / 75 = 588 samples, or 640
        // at 48 kHz. Both divide evenly, so no cut needs rounding.
        const QList<AlbumTrack> tracks = AlbumTrack::fromCue(*sheet, 0, sampleRate, pregap);
        QCOMPARE(tracks.size(), 4);

        ConversionSettings settings;
        settings.format = OutputFormat(*OutputFormat::fromRawValue(format));
        settings.presetID = settings.format.defaultPresetID();
        // A directory per row keeps the outputs apart, since rows with the same format would
        // otherwise all write 1.flac, 2.flac and so on.
        const QDir out(m_fixtures.directory() + QLatin1Char('/') + QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(out.mkpath(s(".")));
        QStringList outputs;
        QList<QStringList> singles;
        for (const AlbumTrack &track : tracks) {
            // Each track gets its own copy of the album's probe result. The track and its shorter
            // duration are all that changes, and they turn a conversion of the whole file into one
            // of a part.
            MediaInfo trackInfo = *info;
            trackInfo.albumTrack = track;
            trackInfo.duration = track.duration(sampleRate, info->duration);
            const QString output = out.filePath(QStringLiteral("%1.%2").arg(track.number).arg(format));
            const auto arguments = FFmpegCommand::arguments(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output),
                                                            trackInfo, settings, EncoderProfile::vaapi);
            QVERIFY(arguments);
            singles << *arguments;
            outputs << output;
        }
        QList<QStringList> runs = singles;
        if (oneRun) {
            // The lists were built one by one and are merged only here, so this row type also
            // shows that grouping keeps each track's cut with its own output.
            const std::optional<QStringList> grouped = FFmpegCommand::grouped(singles);
            QVERIFY(grouped);
            runs = {*grouped};
        }
        for (const QStringList &arguments : std::as_const(runs)) {
            FFmpegJob job(MediaFixtures::ffmpegPath(), arguments);
            const auto result = QCoro::waitFor(job.run({}));
            // error() may be read only on a failed result, so the message branches before touching
            // it.
            QVERIFY2(result, qPrintable(result ? QString() : result.error().errorDescription()));
        }

        const QByteArray whole = decoded(source);
        QVERIFY(!whole.isEmpty());
        // Two channels of four bytes each, as decoded() writes them.
        const qsizetype frameBytes = 2 * 4;
        QByteArray joined;
        for (qsizetype index = 0; index < tracks.size(); ++index) {
            const QByteArray samples = decoded(outputs[index]);
            const AlbumTrack &track = tracks[index];
            // A track without an endSample runs to the end of the album. With gaps on the previous
            // track at 44.1 kHz, track 1 covers 0 to 73500 and track 2 covers 73500 to 94080,
            // which is 20580 frames.
            const qint64 end = track.endSample.value_or(whole.size() / frameBytes);
            QCOMPARE(samples.size() / frameBytes, end - track.startSample);
            joined += samples;
        }
        QCOMPARE(joined.size(), whole.size());
        // Lengths are compared first, per track and in total, so a wrong cut is reported in
        // numbers. This check then catches right lengths with wrong content, without printing the
        // samples.
        QVERIFY2(joined == whole, "the tracks differ from the album");
        // The cuts fell where the cue sheet says: 1.2 s of tone, then silence, in the first.
        QCOMPARE(tracks[1].startSample, qint64(pregap == CuePregap::previousTrack ? 125 : 90) * sampleRate / 75);
    }

    void eachTrackCarriesItsCueTags_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("flac") << s("flac");
        QTest::newRow("mp3") << s("mp3");
        // The format's raw value is aac while the row is named after the file type; the output's
        // extension comes from fileExtension().
        QTest::newRow("m4a") << s("aac");
        QTest::newRow("opus") << s("opus");
    }

    void eachTrackCarriesItsCueTags()
    {
        QFETCH(QString, format);
        // The album file's own tags and cue sheet must not reach its tracks.
        const QString source = makeAlbum(
            s("tagged-album.flac"), 44100,
            {s("-metadata"), s("title=Whole Album File"), s("-metadata"), s("artist=File Artist"), s("-metadata"),
             QStringLiteral("CUESHEET=") + QString::fromUtf8(albumCue), s("-c:a"), s("flac")});
        QVERIFY(!source.isEmpty());
        const auto info = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(source), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
        QVERIFY(info);
        const auto sheet = CueSheet::read(albumCue);
        QVERIFY(sheet);
        // The pregap rule is left at its default, as only tags are checked here and not where the
        // cuts fall.
        const QList<AlbumTrack> tracks = AlbumTrack::fromCue(*sheet, 0, 44100);
        ConversionSettings settings;
        settings.format = OutputFormat(*OutputFormat::fromRawValue(format));
        settings.presetID = settings.format.defaultPresetID();

        // What the cue sheet gives for one track. A null composer means that the output must have
        // no composer, or an empty one.
        struct Expected
        {
            int track;
            const char *title;
            const char *artist;
            const char *composer;
        };
        // Track 2 has a PERFORMER of its own, track 3 falls back to the sheet's and has a
        // SONGWRITER, expected as composer, and track 4 has a title outside ASCII.
        for (const Expected expected :
             {Expected{2, "After Silence", "Lab and Guest", nullptr}, Expected{3, "Mid-Tone", "Lab", "Someone"},
              Expected{4, "Élan", "Lab", nullptr}}) {
            MediaInfo trackInfo = *info;
            // Track numbers start at 1, list positions at 0.
            trackInfo.albumTrack = tracks[expected.track - 1];
            trackInfo.duration = trackInfo.albumTrack->duration(44100, info->duration);
            const QString output = QDir(m_fixtures.directory())
                                       .filePath(QStringLiteral("tags-%1-%2.%3")
                                                     .arg(format)
                                                     .arg(expected.track)
                                                     .arg(settings.format.fileExtension()));
            const auto arguments = FFmpegCommand::arguments(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output),
                                                            trackInfo, settings, EncoderProfile::vaapi);
            QVERIFY(arguments);
            FFmpegJob job(MediaFixtures::ffmpegPath(), *arguments);
            const auto result = QCoro::waitFor(job.run({}));
            QVERIFY2(result, qPrintable(result ? QString() : result.error().errorDescription()));
            const QJsonObject tags = tagsOf(output);
            // Each check below prints all the tags found, so a failure shows whether a tag is
            // missing, wrong or under another key.
            const QString what = QStringLiteral("%1 track %2: ").arg(format).arg(expected.track)
                + QString::fromUtf8(QJsonDocument(tags).toJson(QJsonDocument::Compact));
            QVERIFY2(tags[s("title")].toString() == QString::fromUtf8(expected.title), qPrintable(what));
            QVERIFY2(tags[s("artist")].toString() == QString::fromUtf8(expected.artist), qPrintable(what));
            QVERIFY2(tags[s("album")].toString() == s("Sines"), qPrintable(what));
            QVERIFY2(tags[s("album_artist")].toString() == s("Lab"), qPrintable(what));
            // Some formats store the number with a total, such as 2/4; only the part before the
            // slash is compared. The disc number is treated alike.
            QVERIFY2(tags[s("track")].toString().section(QLatin1Char('/'), 0, 0) == QString::number(expected.track),
                     qPrintable(what));
            QVERIFY2(tags[s("disc")].toString().section(QLatin1Char('/'), 0, 0) == s("2"), qPrintable(what));
            QVERIFY2(tags[s("genre")].toString() == s("Test Tones"), qPrintable(what));
            QVERIFY2(tags[s("date")].toString().startsWith(s("2024")), qPrintable(what));
            // A missing key reads as an empty string, which is what a null composer is compared
            // with.
            QVERIFY2(tags[s("composer")].toString() == QString::fromUtf8(expected.composer ? expected.composer : ""),
                     qPrintable(what));
            // tagsOf lower-cased the keys, so this one lookup also finds the CUESHEET tag written
            // into the source.
            QVERIFY2(!tags.contains(s("cuesheet")), qPrintable(what));
        }
    }
};

// Starts the tests with a core application and no GUI; the waiting above needs its event loop.
QTEST_GUILESS_MAIN(TestCueSplit)
#include "tst_cuesplit.moc"
