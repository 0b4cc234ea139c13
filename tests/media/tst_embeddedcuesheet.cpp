// Cue sheets kept in an album file's own tags: a FLAC file's Vorbis comment, a WavPack or Monkey's
// Audio file's APE tag. The files are made by ffmpeg, whose tag writers are not ours; ffprobe's
// reading of the same tag is the reference for the text.
#include "MediaFixtures.h"
#include "TestHelpers.h"
#include "media/AlbumSplit.h"
#include "media/ApeTagCueSheet.h"
#include "media/CueSheet.h"
#include "media/FlacCueSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Made for the CD image the album was ripped to, under a name no file here has.
const QString albumCue = QStringLiteral("PERFORMER \"Lab\"\nTITLE \"Sines\"\nFILE \"CDImage.wav\" WAVE\n"
                                        "  TRACK 01 AUDIO\n    TITLE \"First\"\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    TITLE \"Caf\u00e9\"\n    INDEX 01 00:01:00\n"
                                        "  TRACK 03 AUDIO\n    TITLE \"Third\"\n    INDEX 01 00:02:00\n");

// The format tags ffprobe reads from `path`.
QJsonObject probedTags(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(MediaFixtures::ffprobePath(),
                  strings({"-v", "error", "-print_format", "json", "-show_format"}) << path);
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
        .object()
        .value(QStringLiteral("format"))
        .toObject()
        .value(QStringLiteral("tags"))
        .toObject();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QStringList fragments(const QList<ScannedFile> &files)
{
    QStringList result;
    for (const ScannedFile &file : files)
        result << file.url.fragment();
    return result;
}

} // namespace

class TestEmbeddedCueSheet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    int m_cases = 0;

    QString caseFolder()
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(++m_cases));
        QDir().mkpath(folder);
        return folder;
    }

    // 3 s of tone in `name`, encoded by `codec`, with `sheet` as its CUESHEET tag when not null.
    static QString album(const QString &folder, const QString &name, const char *codec, const QString &sheet)
    {
        QStringList arguments = strings({"-f", "lavfi", "-i", "sine=f=440:d=3", "-ac", "2", "-c:a", codec});
        if (!sheet.isNull())
            arguments << QStringLiteral("-metadata") << QStringLiteral("CUESHEET=") + sheet;
        arguments << QStringLiteral("-metadata") << QStringLiteral("title=Whole Album");
        return MediaFixtures(folder).make(name, arguments);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!MediaFixtures::ffmpegPath().isEmpty(), "ffmpeg is needed");
        QVERIFY2(!MediaFixtures::ffprobePath().isEmpty(), "ffprobe is needed");
    }

    void readsTheTagAsFfprobeDoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("codec");
        QTest::newRow("FLAC, Vorbis comment") << QStringLiteral("Album.flac") << QByteArray("flac");
        QTest::newRow("WavPack, APE tag") << QStringLiteral("Album.wv") << QByteArray("wavpack");
    }

    void readsTheTagAsFfprobeDoes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, codec);
        const QString folder = caseFolder();
        const QString path = album(folder, name, codec.constData(), albumCue);
        QVERIFY(!path.isEmpty());
        const std::optional<QByteArray> bytes =
            name.endsWith(QLatin1String(".flac")) ? FlacCueSheet::read(path) : ApeTagCueSheet::read(path);
        QVERIFY(bytes);
        const QString read = CueSheet::decode(*bytes);
        const QJsonObject tags = probedTags(path);
        const QString probed =
            tags.value(QStringLiteral("cuesheet")).toString(tags.value(QStringLiteral("CUESHEET")).toString());
        QVERIFY2(!probed.isEmpty(), QJsonDocument(tags).toJson().constData());
        QCOMPARE(read, probed);
        QCOMPARE(read, albumCue);
    }

    // Each kind of album file is offered as its tracks by its own sheet, whatever the sheet's FILE
    // line names.
    void albumFileIsItsTracks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QByteArray>("appended"); // added after the audio and its tags
        QTest::newRow("FLAC") << QStringLiteral("Album.flac") << QByteArray("flac") << QByteArray();
        QTest::newRow("WavPack") << QStringLiteral("Album.wv") << QByteArray("wavpack") << QByteArray();
        QTest::newRow("upper-case extension") << QStringLiteral("Album.WV") << QByteArray("wavpack") << QByteArray();
        // Taggers that keep an ID3v1 tag for old players put it after the APE tag.
        QTest::newRow("WavPack, ID3v1 after the APE tag")
            << QStringLiteral("Album.wv") << QByteArray("wavpack")
            << QByteArray("TAG") + QByteArray("Whole Album").leftJustified(30, '\0') + QByteArray(95, '\0');
    }

    void albumFileIsItsTracks()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, codec);
        QFETCH(QByteArray, appended);
        const QString folder = caseFolder();
        const QString made =
            album(folder, QStringLiteral("made.") + QFileInfo(name).suffix(), codec.constData(), albumCue);
        QVERIFY(!made.isEmpty());
        const QString path = QDir(folder).filePath(name);
        QVERIFY(write(path, contents(made) + appended));
        QVERIFY(QFile::remove(made));

        QList<AlbumSplit::Note> notes;
        const QList<ScannedFile> files = AlbumSplit::expand({ScannedFile{QUrl::fromLocalFile(path)}}, &notes);
        QCOMPARE(fragments(files), strings({"01", "02", "03"}));
        QVERIFY(notes.isEmpty());
        for (const ScannedFile &file : files) {
            QVERIFY(file.cueTrack);
            QVERIFY(file.cueTrack->cueSheet.isEmpty()); // the file's own: no sheet to name
        }
        QCOMPARE(files.at(1).cueTrack->sheet->tracks.at(files.at(1).cueTrack->track).title,
                 QStringLiteral("Caf\u00e9"));
    }

    // ffmpeg cannot write Monkey's Audio, and no Debian package can: a file with its signature and
    // the APE tag ffmpeg wrote for a WavPack file stands in. The listing reads only the tag.
    void monkeysAudioFileIsItsTracks()
    {
        const QString folder = caseFolder();
        const QString made = album(folder, QStringLiteral("made.wv"), "wavpack", albumCue);
        QVERIFY(!made.isEmpty());
        const QByteArray wavPack = contents(made);
        const qsizetype tag = wavPack.lastIndexOf("APETAGEX", wavPack.size() - 33);
        QVERIFY2(tag > 0, "ffmpeg wrote no APE tag header");
        const QString path = QDir(folder).filePath(QStringLiteral("Album.ape"));
        QVERIFY(write(path, QByteArray("MAC ") + QByteArray(1000, '\x11') + wavPack.sliced(tag)));
        const QList<ScannedFile> files = AlbumSplit::expand({ScannedFile{QUrl::fromLocalFile(path)}}, nullptr);
        QCOMPARE(fragments(files), strings({"01", "02", "03"}));
    }

    void fileStaysWholeWithoutAUsableSheet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QString>("sheet"); // null: no CUESHEET tag
        QTest::newRow("WavPack without a cue sheet")
            << QStringLiteral("Album.wv") << QByteArray("wavpack") << QString();
        QTest::newRow("WavPack, damaged sheet")
            << QStringLiteral("Album.wv") << QByteArray("wavpack")
            << QString(albumCue).replace(QStringLiteral("00:02:00"), QStringLiteral("00:02:99"));
        QTest::newRow("FLAC, damaged sheet")
            << QStringLiteral("Album.flac") << QByteArray("flac")
            << QString(albumCue).replace(QStringLiteral("TRACK 03"), QStringLiteral("TRACK 01"));
        QTest::newRow("WavPack, a single track")
            << QStringLiteral("Album.wv") << QByteArray("wavpack")
            << QStringLiteral("FILE \"Album.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
        // The tag is only read from the kinds of files that keep one.
        QTest::newRow("Matroska with a CUESHEET tag") << QStringLiteral("Album.mka") << QByteArray("flac") << albumCue;
    }

    void fileStaysWholeWithoutAUsableSheet()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, codec);
        QFETCH(QString, sheet);
        const QString path = album(caseFolder(), name, codec.constData(), sheet);
        QVERIFY(!path.isEmpty());
        QList<AlbumSplit::Note> notes;
        const QList<ScannedFile> files = AlbumSplit::expand({ScannedFile{QUrl::fromLocalFile(path)}}, &notes);
        QCOMPARE(files.size(), 1);
        QVERIFY(!files.first().cueTrack);
        QCOMPARE(files.first().url, QUrl::fromLocalFile(path));
        QVERIFY(notes.isEmpty());
    }

    // A sheet beside the file is the one its owner edits: it wins over the tag. One that cannot be
    // read is named, and the tag decides.
    void sheetBesideTheFileWinsOverTheTag_data()
    {
        QTest::addColumn<QByteArray>("beside");
        QTest::addColumn<QStringList>("tracks");
        QTest::addColumn<bool>("fromBeside");
        QTest::addColumn<int>("noteCount");
        QTest::newRow("readable sheet beside")
            << QByteArray("FILE \"Album.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                          "INDEX 01 00:01:30\n")
            << strings({"01", "02"}) << true << 0;
        QTest::newRow("sheet beside for one track")
            << QByteArray("FILE \"Album.wv\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n") << strings({""}) << true << 0;
        QTest::newRow("damaged sheet beside")
            << QByteArray("FILE \"Album.wv\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:99\n") << strings({"01", "02", "03"})
            << false << 1;
        QTest::newRow("sheet beside for another file")
            << QByteArray("FILE \"Other.wv\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                          "INDEX 01 00:01:30\n")
            << strings({"01", "02", "03"}) << false << 0;
    }

    void sheetBesideTheFileWinsOverTheTag()
    {
        QFETCH(QByteArray, beside);
        QFETCH(QStringList, tracks);
        QFETCH(bool, fromBeside);
        QFETCH(int, noteCount);
        const QString folder = caseFolder();
        const QString path = album(folder, QStringLiteral("Album.wv"), "wavpack", albumCue);
        QVERIFY(!path.isEmpty());
        QVERIFY(write(QDir(folder).filePath(QStringLiteral("Album.cue")), beside));
        QList<AlbumSplit::Note> notes;
        const QList<ScannedFile> files = AlbumSplit::expand({ScannedFile{QUrl::fromLocalFile(path)}}, &notes);
        QCOMPARE(fragments(files), tracks);
        QCOMPARE(notes.size(), noteCount);
        if (files.first().cueTrack)
            QCOMPARE(files.first().cueTrack->cueSheet.isEmpty(), !fromBeside);
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedCueSheet)
#include "tst_embeddedcuesheet.moc"
