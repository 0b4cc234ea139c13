// Tags travel from every kind of source into every audio format that can hold them, whether the
// source keeps them on its container or on its audio stream (Ogg, a Matroska track). Each target
// is written by one shared run of all the sources, as a batch of short files would be, so each
// output must take its tags from its own input.
#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/FFmpegJob.h"
#include "media/MediaProbe.h"

#include "MediaFixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// Turns a braced list of literals into arguments, decoded as UTF-8 and kept in order, since ffmpeg
// gives options meaning by their position.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result << QString::fromUtf8(item);
    return result;
}

// One input to make. Its encoding options come after the tag options, and a "-f" among them names
// the container outright, as for FLAC in Ogg.
struct Source
{
    const char *name;
    QStringList encoding;
    bool tagsOnStream = false; // written as the track's tags, the container holding none
};

// The order matters beyond this list: m_sources and the outputs follow it, so an index into either
// also finds the source's name for a failure message.
const QList<Source> &sources()
{
    static const QList<Source> all{
        {"tagged.mp3", list({"-c:a", "libmp3lame"})},
        {"tagged.m4a", list({"-c:a", "aac"})},
        {"tagged.flac", list({"-c:a", "flac"})},
        {"vorbis.ogg", list({"-c:a", "libvorbis"})},
        {"tagged.opus", list({"-c:a", "libopus"})},
        {"flac-in-ogg.oga", list({"-c:a", "flac", "-f", "ogg"})},
        {"tagged.spx", list({"-c:a", "libspeex", "-ar", "16000"})},
        {"info.wav", list({"-c:a", "pcm_s16le"})},
        {"tagged.wma", list({"-c:a", "wmav2"})},
        {"track-tags.mka", list({"-c:a", "flac"}), true},
    };
    return all;
}

// What every source carries, by ffmpeg's names.
const QMap<QString, QString> sourceTags{{QStringLiteral("title"), QStringLiteral("A Title")},
                                        {QStringLiteral("artist"), QStringLiteral("An Artist")},
                                        {QStringLiteral("album"), QStringLiteral("An Album")},
                                        {QStringLiteral("track"), QStringLiteral("7")},
                                        {QStringLiteral("date"), QStringLiteral("2003")}};

// The file's tags and its first audio stream's, keys in lower case, as ffprobe reads them.
QMap<QString, QString> tagsOf(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(MediaFixtures::ffprobePath(),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                   QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path});
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return {};
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    QMap<QString, QString> found;
    // Lower-casing lets a Vorbis comment stored as TITLE be found as "title". A later insert
    // replaces an earlier one of the same key.
    const auto take = [&](const QJsonObject &tags) {
        for (auto entry = tags.begin(); entry != tags.end(); ++entry)
            found.insert(entry.key().toLower(), entry.value().toString());
    };
    // The container goes first, so where both hold a key the audio stream's value stands. Absent
    // JSON objects read as empty ones and add nothing.
    take(root[QLatin1String("format")].toObject()[QLatin1String("tags")].toObject());
    // Streams before the first audio one, such as a cover picture, are passed over, and later
    // audio streams are not read.
    for (const QJsonValue &stream : root[QLatin1String("streams")].toArray())
        if (stream[QLatin1String("codec_type")].toString() == QLatin1String("audio")) {
            take(stream[QLatin1String("tags")].toObject());
            break;
        }
    return found;
}

} // namespace

// The sources are made and probed once, before the first row. Each row then converts them all to
// one format in a single ffmpeg run and reads every output back.
class TestTagTransfer : public QObject
{
    Q_OBJECT

    MediaFixtures m_fixtures;
    QList<std::pair<QString, MediaInfo>> m_sources; // path and analysis, in the order of sources()

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!MediaFixtures::ffmpegPath().isEmpty(), "ffmpeg is needed");
        // ffmpeg does not create missing directories, so the one for the outputs must exist before
        // the first run.
        QVERIFY(QDir(m_fixtures.directory()).mkpath(QStringLiteral("out")));
        for (const Source &source : sources()) {
            QStringList arguments = list({"-f", "lavfi", "-i", "sine=frequency=440:duration=1"});
            // These are output options, so they follow the input. "-metadata:s:a:0" puts a pair
            // such as "title=A Title" on the first audio stream instead of the container.
            for (auto tag = sourceTags.cbegin(); tag != sourceTags.cend(); ++tag)
                arguments << (source.tagsOnStream ? QStringLiteral("-metadata:s:a:0") : QStringLiteral("-metadata"))
                          << tag.key() + QLatin1Char('=') + tag.value();
            const QString path = m_fixtures.make(QString::fromLatin1(source.name), arguments + source.encoding);
            QVERIFY2(!path.isEmpty(), source.name);
            const auto info = QCoro::waitFor(
                MediaProbe::probe(QUrl::fromLocalFile(path), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
            QVERIFY2(info, source.name);
            m_sources.append({path, *info});
        }
    }

    void tagsArriveWhereTheTargetHoldsThem_data()
    {
        // The format crosses the data table as its integer value and is cast back to
        // OutputFormat::Case in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("holdsTags");
        for (OutputFormat format : OutputFormat::audioFormats())
            // A raw AC-3 stream has no place for tags.
            QTest::newRow(qPrintable(format.rawValue())) << int(format.value()) << (format != OutputFormat::ac3);
    }
    void tagsArriveWhereTheTargetHoldsThem()
    {
        QFETCH(int, format);
        QFETCH(bool, holdsTags);
        ConversionSettings settings;
        settings.format = static_cast<OutputFormat::Case>(format);
        // Read from the format just assigned, so it must come after that line.
        settings.presetID = settings.format.defaultPresetID();

        QList<QStringList> singles;
        QStringList outputs;
        for (const auto &[path, info] : std::as_const(m_sources)) {
            // The source's whole file name is kept: tagged.mp3 and tagged.m4a become
            // tagged.mp3.flac and tagged.m4a.flac. By base name alone, six sources would claim the
            // same output.
            const QString output =
                QDir(m_fixtures.directory())
                    .filePath(
                        QStringLiteral("out/%1.%2").arg(QFileInfo(path).fileName(), settings.format.fileExtension()));
            const auto arguments = FFmpegCommand::arguments(QUrl::fromLocalFile(path), QUrl::fromLocalFile(output),
                                                            info, settings, EncoderProfile::vaapi);
            QVERIFY(arguments);
            singles << *arguments;
            outputs << output;
        }
        // Joins the argument lists, one per source, into the one run whose inputs and outputs must
        // stay paired.
        const auto run = FFmpegCommand::grouped(singles);
        QVERIFY(run);
        FFmpegJob job(MediaFixtures::ffmpegPath(), *run);
        const auto result = QCoro::waitFor(job.run({}));
        // The error is read only after a failure, as a successful result holds none.
        QVERIFY2(result, qPrintable(result ? QString() : result.error().errorDescription()));

        // Each source added exactly one output above, or the test had already returned, so index
        // means the same in outputs and sources().
        for (qsizetype index = 0; index < outputs.size(); ++index) {
            const QMap<QString, QString> found = tagsOf(outputs.at(index));
            for (auto tag = sourceTags.cbegin(); tag != sourceTags.cend(); ++tag) {
                const QString what =
                    QStringLiteral("%1 from %2").arg(tag.key(), QString::fromLatin1(sources()[index].name));
                // Values must match exactly. Where the format holds no tags, only the five source
                // keys must be absent; others may appear.
                if (holdsTags)
                    QVERIFY2(found.value(tag.key()) == tag.value(), qPrintable(what));
                else
                    QVERIFY2(!found.contains(tag.key()), qPrintable(what));
            }
        }
    }
};

// A core application is enough: the waits need an event loop but no display.
QTEST_GUILESS_MAIN(TestTagTransfer)
#include "tst_tagtransfer.moc"
