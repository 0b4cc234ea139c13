// Loudness normalisation's pieces without running ffmpeg: loudnorm's JSON read from the log, the
// measuring pass's and the conversion's filters, each output's loudnorm named in a shared run,
// and an album's gain under the true-peak ceiling.
#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/FFmpegLoudnormReport.h"
#include "ffmpeg/LoudnessNormalization.h"

#include <QTest>

namespace {

// Imitates the block loudnorm prints with print_format=json: a tagged line, then the braces and
// figures on lines without a tag. The figures that do not vary are constants here, and
// loudnormReport() checks the threshold and the offset against them.
QByteArray block(const char *name, const char *integrated, const char *type)
{
    return QByteArrayLiteral("[loudnorm@") + name
        + QByteArrayLiteral(" @ 0x5604f88f3600] [info] \n{\n\t\"input_i\" : \"") + integrated
        + QByteArrayLiteral("\",\n\t\"input_tp\" : \"-20.00\",\n\t\"input_lra\" : \"3.00\",\n\t\"input_thresh\" : "
                            "\"-34.99\",\n\t\"output_i\" : \"-16.03\",\n\t\"output_tp\" : \"-8.20\",\n\t"
                            "\"output_lra\" : \"4.00\",\n\t\"output_thresh\" : \"-26.03\",\n\t"
                            "\"normalization_type\" : \"")
        + type + QByteArrayLiteral("\",\n\t\"target_offset\" : \"-2.18\"\n}\n");
}

// Describes a file that is not there; building arguments needs the description alone. The 44100 Hz
// return in the aresample that secondPass() expects.
MediaInfo stereoWav()
{
    MediaInfo info;
    info.duration = 4;
    info.container = QStringLiteral("wav");
    info.streamCount = 1;
    AudioStreamInfo audio;
    audio.codec = QStringLiteral("pcm_s16le");
    audio.sampleRate = 44100;
    audio.channels = 2;
    info.audio = audio;
    return info;
}

// The podcast target stands behind I=-16.00 and TP=-1.00 in the expected filters.
ConversionSettings normalizing(OutputFormat format)
{
    ConversionSettings settings;
    settings.format = format;
    settings.presetID = format.defaultPresetID();
    settings.normalization = LoudnessTarget::podcast;
    return settings;
}

// Gives an empty string when there is no -af or nothing follows it. A check that a filter is
// absent therefore also passes if there are no filters.
QString audioFilters(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("-af"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

const QUrl source = QUrl::fromLocalFile(QStringLiteral("/music/a.wav"));
const QUrl output = QUrl::fromLocalFile(QStringLiteral("/out/a.flac"));

} // namespace

// The static functions are tested without a process: the log text is made by block(), and the
// arguments are compared as text. Both follow the names measure and normalize with a number, by
// which a report is matched to its filter.
class TestNormalization : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loudnormReport_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("integrated");
        QTest::addColumn<bool>("linear");
        // "dynamic" is the type reported for a pass that just measures. It is a valid reading,
        // with linear set to false.
        QTest::newRow("measuring pass") << block("measure0", "-24.99", "dynamic") << "measure0" << true << -24.99
                                        << false;
        QTest::newRow("linear second pass")
            << block("normalize1", "-30.00", "linear") << "normalize1" << true << -30.0 << true;
        // The block is complete but belongs to output 0, so asking for output 1 must find nothing.
        QTest::newRow("another filter's")
            << block("normalize0", "-30.00", "linear") << "normalize1" << false << 0.0 << false;
        QTest::newRow("the last of a name wins")
            << block("measure0", "-40.00", "dynamic") + block("measure0", "-24.99", "dynamic") << "measure0" << true
            << -24.99 << false;
        // A tagged line in the middle ends the block unfinished: nothing is taken from it.
        QByteArray cut = block("measure0", "-24.99", "dynamic");
        cut.insert(cut.indexOf("\t\"input_lra\""), "[error] a line of its own\n");
        QTest::newRow("cut by a tagged line") << cut << "measure0" << false << 0.0 << false;
        // Just "linear" and "dynamic" are understood. With another word it would be unclear how
        // the sound was treated, so the reading is dropped as a whole.
        QByteArray unknown = block("measure0", "-24.99", "dynamic");
        unknown.replace("\"dynamic\"", "\"other\"");
        QTest::newRow("unknown type") << unknown << "measure0" << false << 0.0 << false;
        // A single unreadable figure is enough to discard the block. The threshold would otherwise
        // reach the second pass with a made-up value.
        QByteArray notNumber = block("measure0", "-24.99", "dynamic");
        notNumber.replace("-34.99", "lots");
        QTest::newRow("a figure that is no number") << notNumber << "measure0" << false << 0.0 << false;
    }

    void loudnormReport()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, name);
        QFETCH(bool, found);
        // However the log arrives in pieces, the reading is the same.
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), log.size()}) {
            FFmpegLoudnormReport report;
            for (qsizetype at = 0; at < log.size(); at += piece)
                report.append(QByteArrayView(log).sliced(at, std::min(piece, log.size() - at)));
            const std::optional<LoudnormReading> reading = report.reading(name);
            QCOMPARE(reading.has_value(), found);
            // Goes on to the next piece size instead of returning, so that a missing result is
            // confirmed for the other sizes too.
            if (!found)
                continue;
            QTEST(reading->inputIntegrated, "integrated");
            QTEST(reading->linear, "linear");
            // These two come from the constants in block() and are the same in the rows that find
            // something.
            QCOMPARE(reading->inputThreshold, -34.99);
            QCOMPARE(reading->targetOffset, -2.18);
        }
    }

    // The first pass decodes what the conversion would encode and writes nothing; an album's
    // files need only the meter.
    void measuringPass()
    {
        ConversionSettings settings = normalizing(OutputFormat::flac);
        settings.channels = AudioChannels::mono;
        settings.replayGain = ReplayGainMode::track;
        MediaInfo info = stereoWav();
        // The track is the second second of the file: samples 44100 to 88200 at 44100 Hz.
        AlbumTrack track;
        track.startSample = 44100;
        track.endSample = 88200;
        info.albumTrack = track;
        const auto arguments =
            FFmpegCommand::measuringArguments(source, info, settings, EncoderProfile::platformDefault());
        QVERIFY(arguments);
        // The null format takes the decoded sound and throws it away, so no file is produced.
        QCOMPARE(arguments->last(3), (QStringList{QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")}));
        QVERIFY(!arguments->contains(output.toLocalFile()));
        const QString filters = audioFilters(*arguments);
        // The cut comes first, otherwise the rest of the album file would be measured along with
        // the track.
        QVERIFY2(filters.startsWith(QStringLiteral("atrim=start_sample=44100:end_sample=88200")), qPrintable(filters));
        QVERIFY2(filters.contains(QStringLiteral("channel_layouts=mono")), qPrintable(filters));
        QVERIFY(filters.contains(QStringLiteral("ebur128@loudness0=peak=true")));
        // loudnorm stands last, behind the cut, the downmix and the meter, and so measures the
        // sound as it would be encoded.
        QVERIFY(filters.endsWith(QStringLiteral("loudnorm@measure0=I=-16.00:TP=-1.00:LRA=50.00:print_format=json")));
        // Only one meter: the conversion's own ReplayGain meter is not part of it.
        QCOMPARE(filters.count(QStringLiteral("ebur128@")), 1);

        // An album's gain is worked out from integrated loudness and true peak, which the meter
        // supplies. loudnorm's range, threshold and offset would go unused.
        settings.normalizeAlbums = true;
        const auto album = FFmpegCommand::measuringArguments(source, info, settings, EncoderProfile::platformDefault());
        QVERIFY(album);
        QVERIFY(!audioFilters(*album).contains(QStringLiteral("loudnorm")));
    }

    // The second pass takes the meter's loudness and peak with loudnorm's range, threshold and
    // offset, comes back to the source's rate, and comes before the ReplayGain meter.
    void secondPass()
    {
        ConversionSettings settings = normalizing(OutputFormat::flac);
        settings.replayGain = ReplayGainMode::track;
        LoudnormReading reading;
        // A range of 0 has to be passed on as 0.01. loudnorm takes a measured range of zero as not
        // given and would fall back to its dynamic mode in spite of linear=true.
        reading.inputRange = 0; // a steady tone
        reading.inputThreshold = -40.1;
        reading.targetOffset = 0.25;
        // The loudness and the peak are in the meter's part and the other three figures in
        // loudnorm's. The last member is an album's gain, which is not set when a file is
        // normalised by itself.
        const Normalization normalization{-16, SourceLoudness{Loudness{-30.04, -27.5, 4}, reading}, std::nullopt};
        const auto arguments = FFmpegCommand::arguments(source, output, stereoWav(), settings,
                                                        EncoderProfile::platformDefault(), normalization);
        QVERIFY(arguments);
        const QString filters = audioFilters(*arguments);
        // The numbers are written with two decimals, so −27.5 becomes -27.50. aresample is needed
        // because loudnorm can put out 192 kHz, which would otherwise reach the encoder.
        QVERIFY2(filters.startsWith(QStringLiteral(
                     "loudnorm@normalize0=I=-16.00:TP=-1.00:LRA=7.00:measured_I=-30.04:measured_TP=-27.50:"
                     "measured_LRA=0.01:measured_thresh=-40.10:offset=0.25:linear=true:print_format=json,"
                     "aresample=44100,")),
                 qPrintable(filters));
        // ReplayGain has to describe the finished file, so its meter must hear the sound after the
        // level was changed.
        QVERIFY(filters.indexOf(QStringLiteral("loudnorm@")) < filters.indexOf(QStringLiteral("ebur128@")));

        // Without normalising, nothing of it.
        settings.normalization = LoudnessTarget::off;
        const auto plain = FFmpegCommand::arguments(source, output, stereoWav(), settings,
                                                    EncoderProfile::platformDefault(), normalization);
        QVERIFY(plain && !audioFilters(*plain).contains(QStringLiteral("loudnorm")));
    }

    // With an album gain the one filter is a plain volume change, the same for each track, which
    // keeps the differences between the tracks. −3.034 is rounded to two decimals. Comparing the
    // whole string also shows that no loudnorm is added.
    void albumFileTakesItsGain()
    {
        const ConversionSettings settings = normalizing(OutputFormat::mp3);
        const auto arguments =
            FFmpegCommand::arguments(source, output, stereoWav(), settings, EncoderProfile::platformDefault(),
                                     Normalization{-16, std::nullopt, -3.034});
        QVERIFY(arguments);
        QCOMPARE(audioFilters(*arguments), QStringLiteral("volume=-3.03dB"));
    }

    // Each single command names its filter normalize0. After grouping the second must be
    // normalize1, because a report is looked up by name and the last block of a name wins.
    void sharedRunNamesEachLoudnorm()
    {
        const ConversionSettings settings = normalizing(OutputFormat::flac);
        const Normalization normalization{-16, SourceLoudness{Loudness{-30, -27, 4}, LoudnormReading{}}, std::nullopt};
        QList<QStringList> singles;
        for (const char *name : {"/music/a.wav", "/music/b.wav"}) {
            const auto single =
                FFmpegCommand::arguments(QUrl::fromLocalFile(QString::fromLatin1(name)), output, stereoWav(), settings,
                                         EncoderProfile::platformDefault(), normalization);
            QVERIFY(single);
            singles << *single;
        }
        const std::optional<QStringList> grouped = FFmpegCommand::grouped(singles);
        QVERIFY(grouped);
        // The filter's name lies inside a longer argument, so it is counted in the joined text and
        // not as a list entry.
        const QString joined = grouped->join(QLatin1Char(' '));
        QCOMPARE(joined.count(QStringLiteral("loudnorm@normalize0=")), 1);
        QCOMPARE(joined.count(QStringLiteral("loudnorm@normalize1=")), 1);
    }

    void albumGain_data()
    {
        QTest::addColumn<double>("integrated");
        QTest::addColumn<double>("truePeak");
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("limited");
        // The gain is the target minus the loudness: −16 + 13 = −3. Lowering moves the peak
        // further away from the ceiling, so there is nothing to limit.
        QTest::newRow("lowered") << -13.0 << -7.0 << -3.0 << false;
        QTest::newRow("raised within the ceiling") << -30.0 << -20.0 << 14.0 << false;
        // −15 + 14 puts the peak at exactly −1 dBTP. Reaching the ceiling is allowed and does not
        // count as limited.
        QTest::newRow("up to the ceiling") << -30.0 << -15.0 << 14.0 << false;
        // The full 14 dB would lift the peak to +8. What is left below the ceiling is −1 + 6 = 5
        // dB, so the album stays quieter than the target and is marked as limited.
        QTest::newRow("held by a peak") << -30.0 << -6.0 << 5.0 << true;
    }

    void albumGain()
    {
        QFETCH(double, integrated);
        QFETCH(double, truePeak);
        // The target is handed over as a number, while the ceiling is not an argument: albumGain()
        // brings the −1 itself. The 60 seconds are the length that Loudness carries along.
        const LoudnessNormalization::AlbumGain chosen =
            LoudnessNormalization::albumGain(Loudness{integrated, truePeak, 60}, -16);
        QTEST(chosen.gain, "gain");
        QTEST(chosen.peakLimited, "limited");
    }
};

// No window system is needed. The moc file has to be included here because the class with Q_OBJECT
// has no header of its own.
QTEST_GUILESS_MAIN(TestNormalization)
#include "tst_normalization.moc"
