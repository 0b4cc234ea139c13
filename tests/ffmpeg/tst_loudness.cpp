// The loudness summary read from ffmpeg's log, the meter's frame lines left out of it, the programme loudness of an
// album from its tracks, the ReplayGain texts, and the naming of each output's meter in a shared run.
#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/FFmpegLoudnessReport.h"
#include "ffmpeg/FFmpegMeterFrames.h"
#include "ffmpeg/ReplayGain.h"

#include <QTest>

#include <cmath>

namespace {

// Imitates the summary of one ebur128 meter; the output's number is part of the meter's name. The
// loudness and the peak are passed as text so that "-inf" can be given too. The threshold and
// range lines stay fixed and are further LUFS figures that the reader must not mistake for the
// integrated loudness.
QByteArray summary(int output, const char *integrated, const char *peak)
{
    return QByteArrayLiteral("[ebur128@loudness") + QByteArray::number(output)
        + QByteArrayLiteral(" @ 0x55d3c5177680] [info] Summary:\n\n  Integrated loudness:\n    I:         ")
        + integrated
        + QByteArrayLiteral(" LUFS\n    Threshold: -31.1 LUFS\n\n  Loudness range:\n    LRA:        20.0 LU\n"
                            "    Threshold: -41.1 LUFS\n    LRA low:   -41.1 LUFS\n    LRA high:  -21.1 LUFS\n\n"
                            "  True peak:\n    Peak:      ")
        + peak + QByteArrayLiteral(" dBFS\n");
}

} // namespace

class TestLoudness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void report_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("output");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("integrated");
        QTest::addColumn<double>("truePeak");
        QTest::newRow("one output") << summary(0, "-21.1", "-18.1") << 0 << true << -21.1 << -18.1;
        // Both summaries are in the log, and the number in the meter's name has to lead to the
        // second one.
        QTest::newRow("second output") << summary(0, "-21.1", "-18.1") + summary(1, "-27.0", "-24.2") << 1 << true
                                       << -27.0 << -24.2;
        // Silence has no peak level, and "-inf" has to be read as negative infinity, not as a
        // missing figure.
        QTest::newRow("silence") << summary(0, "-70.0", "-inf") << 0 << true << -70.0 << -HUGE_VAL;
        // The zeros are fillers: the test does not look at the figures when nothing is to be
        // found.
        QTest::newRow("another output's only") << summary(1, "-21.1", "-18.1") << 0 << false << 0.0 << 0.0;
        // A tag value with line breaks is printed early, as the input is described: the meter's
        // own summary comes last and wins.
        QTest::newRow("posing tag, then the real one")
            << QByteArrayLiteral("[info]     title           : x\n") + summary(0, "-5.0", "0.0")
                + QByteArrayLiteral("[info] Stream mapping:\n") + summary(0, "-21.1", "-18.1")
            << 0 << true << -21.1 << -18.1;
        // The first 120 bytes end within the threshold line. The integrated loudness has already
        // gone by, but without a peak nothing may be reported.
        QTest::newRow("cut short before the peak")
            << summary(0, "-21.1", "-18.1").first(120) + QByteArrayLiteral("\n[error] Conversion failed!\n") << 0
            << false << 0.0 << 0.0;
    }

    void report()
    {
        QFETCH(QByteArray, log);
        QFETCH(int, output);
        QFETCH(bool, found);
        // The pieces of seven bytes cut through names and numbers, so the reader has to carry
        // unfinished lines from one append() to the next. The last piece is shortened to what is
        // left, as sliced() must stay within the data.
        FFmpegLoudnessReport reader;
        // Fed in small pieces, as a pipe delivers it.
        for (qsizetype at = 0; at < log.size(); at += 7)
            reader.append(QByteArrayView(log).sliced(at, std::min<qsizetype>(7, log.size() - at)));
        const std::optional<Loudness> loudness = reader.loudness(output);
        QCOMPARE(loudness.has_value(), found);
        // There is nothing to dereference when no summary was found, and the row's figures are
        // fillers.
        if (!found)
            return;
        QTEST(loudness->integrated, "integrated");
        QTEST(loudness->truePeak, "truePeak");
    }

    void meterFramesLeaveTheLog_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QByteArray>("kept");
        // One frame line as the meter logs it at verbose level. The name has two digits, so a
        // filter that expected a single one would let it through.
        const QByteArray frame = QByteArrayLiteral(
            "[ebur128@loudness12 @ 0x561fcd365380] [verbose] t: 1.09998    TARGET:-23 LUFS    M: -21.1 S:-120.7     "
            "I: -21.1 LUFS       LRA:   0.0 LU  FTPK: -18.1 dBFS  TPK: -18.1 dBFS\n");
        QTest::newRow("frames between lines")
            << QByteArrayLiteral("[info] Stream mapping:\n") + frame + frame + QByteArrayLiteral("[warning] late\n")
            << QByteArrayLiteral("[info] Stream mapping:\n[warning] late\n");
        // The summary comes from the same meter but at info level. It has to pass, as the loudness
        // is read from it.
        QTest::newRow("the summary stays") << summary(0, "-21.1", "-18.1") << summary(0, "-21.1", "-18.1");
        // A frame line is recognised by "loudness" and a number in the filter's name. An unnamed
        // ebur128 and one with a letter in place of the number are left alone.
        QTest::newRow("another filter's frames stay")
            << QByteArrayLiteral("[ebur128 @ 0x5] [verbose] t: 1\n[ebur128@loudnessX @ 0x5] [verbose] t: 1\n")
            << QByteArrayLiteral("[ebur128 @ 0x5] [verbose] t: 1\n[ebur128@loudnessX @ 0x5] [verbose] t: 1\n");
        QTest::newRow("other levels stay") << QByteArrayLiteral("[ebur128@loudness0 @ 0x5] [error] t: 1\n")
                                           << QByteArrayLiteral("[ebur128@loudness0 @ 0x5] [error] t: 1\n");
        // The frame ends at the carriage return, so the line behind it must be kept and not
        // swallowed up to the next line feed.
        QTest::newRow("a carriage return ends a frame") << QByteArray(frame).replace('\n', '\r') + "[info] next\n"
                                                        << QByteArrayLiteral("[info] next\n");
        // Both lines match the start of a frame line and then break off. Whatever was held back
        // while that was undecided has to come out again, complete and in order.
        QTest::newRow("a short line like a frame's start")
            << QByteArrayLiteral("[ebur128@loudness0\n[ebur128@loudness0 @ 0x\n")
            << QByteArrayLiteral("[ebur128@loudness0\n[ebur128@loudness0 @ 0x\n");
        // Apart from its 300 digits this is a proper frame line. It stays in the log because a
        // line is held back for a limited length before it is let through.
        const QByteArray longName = QByteArrayLiteral("[ebur128@loudness") + QByteArray(300, '1')
            + QByteArrayLiteral(" @ 0x5] [verbose] t: 1\n");
        QTest::newRow("a frame line's start too long to be one") << longName << longName;
        QTest::newRow("endless digits") << QByteArrayLiteral("[ebur128@loudness") + QByteArray(300, '1') + "\n"
                                        << QByteArrayLiteral("[ebur128@loudness") + QByteArray(300, '1') + "\n";
    }

    void meterFramesLeaveTheLog()
    {
        QFETCH(QByteArray, log);
        // However the pipe cuts it.
        for (const qsizetype size : {qsizetype(1), qsizetype(3), qsizetype(7), log.size()}) {
            FFmpegMeterFrames frames;
            QByteArray kept;
            // Nothing is flushed after the last piece. The rows therefore end in a line break, by
            // which time the filter must have let go of all it keeps.
            for (qsizetype at = 0; at < log.size(); at += size)
                kept += frames.filter(QByteArrayView(log).sliced(at, std::min(size, log.size() - at)));
            QTEST(kept, "kept");
        }
    }

    void album()
    {
        // Energy-weighted by length: 3 s at −27 and 1 s at −21 LUFS are −23.8 LUFS together,
        // not their plain mean of −24.
        const auto combined = Loudness::combined({{-27.0, -24.0, 3}, {-21.0, -18.0, 1}});
        QVERIFY(combined);
        // The levels are turned into energies, averaged by seconds and turned back: (3 × 0.001995
        // + 1 × 0.007943) / 4 is about 0.003482, which is about −24.58 LUFS.
        const double expected = 10 * std::log10((3 * std::pow(10.0, -2.7) + std::pow(10.0, -2.1)) / 4);
        QVERIFY(std::abs(combined->integrated - expected) < 1e-9);
        // The peak is the highest of the tracks, not an average, and the lengths add up.
        QCOMPARE(combined->truePeak, -18.0);
        QCOMPARE(combined->seconds, 4.0);
        QVERIFY(!Loudness::combined({}));
        // Tracks without length would make the total weight zero, so there is no average to give,
        // just as for an empty list.
        QVERIFY(!Loudness::combined({{-20.0, -1.0, 0}}));
    }

    void texts()
    {
        // The gain is what leads to −18 LUFS: −18 − (−21.1) = 3.10. A gain of zero is written with
        // a plus sign as well.
        QCOMPARE(ReplayGain::gainText(-21.1), QStringLiteral("+3.10 dB"));
        QCOMPARE(ReplayGain::gainText(-14.0), QStringLiteral("-4.00 dB"));
        QCOMPARE(ReplayGain::gainText(-18.0), QStringLiteral("+0.00 dB"));
        // The peak is a linear factor, 10^(dB / 20): 0 dB is full scale, and negative infinity
        // comes out as zero.
        QCOMPARE(ReplayGain::peakText(0.0), QStringLiteral("1.000000"));
        QCOMPARE(ReplayGain::peakText(-HUGE_VAL), QStringLiteral("0.000000"));
        // Q7.8 relative to −23 LUFS, clamped to 16 bits.
        QCOMPARE(ReplayGain::q78Gain(-27.1), 1050);
        QCOMPARE(ReplayGain::q78Gain(-21.7), -333);
        QCOMPARE(ReplayGain::q78Gain(-300.0), 32767);
    }

    // The two formats use opposite sets of keys: FLAC gets the ReplayGain texts, Opus the R128
    // numbers, and the other set is emptied in both. No album loudness is passed, so FLAC's album
    // key is emptied too.
    void tagsReplaceTheSourcesValues()
    {
        // Keys not measured are emptied, which ffmpeg takes as removing what the source had.
        const QStringList flac = ReplayGain::tagArguments(OutputFormat::flac, {-21.1, -18.1, 2}, std::nullopt);
        QVERIFY(flac.contains(QStringLiteral("REPLAYGAIN_TRACK_GAIN=+3.10 dB")));
        QVERIFY(flac.contains(QStringLiteral("REPLAYGAIN_ALBUM_GAIN=")));
        QVERIFY(flac.contains(QStringLiteral("R128_TRACK_GAIN=")));
        const QStringList opus = ReplayGain::tagArguments(OutputFormat::opus, {-21.1, -18.1, 2}, std::nullopt);
        // (−23 + 21.1) × 256 = −486.4, rounded to −486. The tags go to the audio stream and not to
        // the file as a whole.
        QVERIFY(opus.contains(QStringLiteral("R128_TRACK_GAIN=-486")));
        QVERIFY(opus.contains(QStringLiteral("REPLAYGAIN_TRACK_GAIN=")));
        QVERIFY(opus.contains(QStringLiteral("-metadata:s:a:0")));
    }

    // Every single command is built for output 0, so two of them in one run would have meters of
    // the same name. Their summaries could then not be told apart, and the last one would win for
    // both outputs.
    void sharedRunNamesEachMeter()
    {
        const QString graph = ReplayGain::measuringGraph(0, std::nullopt, std::nullopt);
        // Builds a complete command for one file. The filter graph is one argument of its own, so
        // it can be counted in the grouped list by comparing whole strings.
        const auto single = [&](const char *input, const char *output) {
            return QStringList{QStringLiteral("-y"),
                               QStringLiteral("-i"),
                               QString::fromLatin1(input),
                               QStringLiteral("-map"),
                               QStringLiteral("0:a:0"),
                               QStringLiteral("-af"),
                               graph,
                               QString::fromLatin1(output)};
        };
        const std::optional<QStringList> grouped =
            FFmpegCommand::grouped({single("/a.wav", "/a.flac"), single("/b.wav", "/b.flac")});
        QVERIFY(grouped);
        QCOMPARE(grouped->count(graph), 1);
        QString second = graph;
        second.replace(QStringLiteral("loudness0"), QStringLiteral("loudness1"));
        QCOMPARE(grouped->count(second), 1);
        // The number has to follow the order of the files, otherwise the second file would be
        // given the loudness of the first.
        QVERIFY(grouped->indexOf(graph) < grouped->indexOf(second));
    }

    void measuresWhatIsEncoded()
    {
        // A downmix and a new rate happen before the meter, so it hears what the encoder gets.
        const QString graph = ReplayGain::measuringGraph(0, 1, 48000);
        // The format conversion is the first filter, ahead of the split, so the meter's branch and
        // the encoder's both receive 48 kHz mono.
        QVERIFY(graph.startsWith(QStringLiteral("aformat=sample_rates=48000:channel_layouts=mono,asplit")));
    }
};

QTEST_GUILESS_MAIN(TestLoudness)
#include "tst_loudness.moc"
