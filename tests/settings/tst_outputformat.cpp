/*
 * Pins the catalogue of output formats and the option enums to literal expectations, so that a
 * changed name, order, preset or label shows up as a failing check. Tables are filled in the slots
 * ending in _data, and Qt Test runs the slot of the same name without that suffix once per row,
 * while the remaining slots compare fixed values directly. The slots share no state and write no
 * files, so their order does not matter.
 */
#include "settings/ConversionSettings.h"
#include "settings/OptionEnums.h"
#include "settings/OutputFormat.h"

#include "TestHelpers.h"

#include <QTest>

class TestOutputFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rawValuesAreExactlyTheCaseNames_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("accepted");
        // Accepted rows come from the catalogue itself, so a format added there is covered without
        // touching this table. The rejected rows below are written by hand.
        for (OutputFormat format : OutputFormat::allCases())
            QTest::newRow(qPrintable(format.rawValue())) << format.rawValue() << true;
        // Matching is case-sensitive: "mp3" is accepted, "MP3" is not.
        QTest::newRow("upper case") << QStringLiteral("MP3") << false;
        // The file extension is no substitute for the raw value. Both aac and alac write m4a, so
        // the extension could not tell them apart.
        QTest::newRow("extension rather than case") << QStringLiteral("m4a") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("trailing space") << QStringLiteral("mp3 ") << false;
    }
    void rawValuesAreExactlyTheCaseNames()
    {
        QFETCH(QString, raw);
        QFETCH(bool, accepted);
        const auto format = OutputFormat::fromRawValue(raw);
        QCOMPARE(format.has_value(), accepted);
        // Rejected rows end with the check above, since there is no value to read. Accepted ones
        // must give back the very text they were parsed from.
        if (format)
            QCOMPARE(format->rawValue(), raw);
    }

    void catalogueOrderAndKinds()
    {
        // The two groups below add up to the whole catalogue, 10 audio and 8 video formats. Adding
        // a format means changing the total and one group, and also the first or last entry if it
        // lands at an end.
        QCOMPARE(OutputFormat::allCases().size(), 18);
        QCOMPARE(OutputFormat::audioFormats().size(), 10);
        QCOMPARE(OutputFormat::audioFormats().first(), OutputFormat(OutputFormat::mp3));
        QCOMPARE(OutputFormat::audioFormats().last(), OutputFormat(OutputFormat::ac3));
        QCOMPARE(OutputFormat::videoFormats().size(), 8);
        QCOMPARE(OutputFormat::videoFormats().first(), OutputFormat(OutputFormat::mp4));
        QCOMPARE(OutputFormat::videoFormats().last(), OutputFormat(OutputFormat::gif));
    }

    void formatTable_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("coverArt");
        QTest::addColumn<QStringList>("presets");
        QTest::addColumn<QString>("defaultPreset");
        // Counts the leading "original" entry too, so 1 means that no fixed rate is offered.
        QTest::addColumn<int>("sampleRates");
        const QStringList lossless{QStringLiteral("auto"), QStringLiteral("16"), QStringLiteral("24")};
        const QStringList qualities{QStringLiteral("high"), QStringLiteral("medium"), QStringLiteral("low")};
        // Starts a row with its name and format, then returns the row so that the caller can
        // stream the other columns. Their order and types must follow the addColumn calls above.
        // The format is stored as int and cast back in formatTable().
        auto row = [](const char *name, OutputFormat::Case f) -> QTestData & { return QTest::newRow(name) << int(f); };
        row("mp3", OutputFormat::mp3) << str("MP3") << str("mp3") << true
                                      << strings({"320", "256", "192", "128", "v0", "v2"}) << str("320") << 3;
        row("aac", OutputFormat::aac) << str("AAC (M4A)") << str("m4a") << true
                                      << strings({"320", "256", "192", "128", "96"}) << str("256") << 3;
        row("alac", OutputFormat::alac) << str("Apple Lossless") << str("m4a") << true << lossless << str("auto") << 4;
        row("flac", OutputFormat::flac) << str("FLAC") << str("flac") << true << lossless << str("auto") << 4;
        row("wav has no cover", OutputFormat::wav) << str("WAV") << str("wav") << false << lossless << str("auto") << 4;
        row("aiff has no cover", OutputFormat::aiff)
            << str("AIFF") << str("aiff") << false << lossless << str("auto") << 4;
        row("ogg", OutputFormat::ogg) << str("OGG Vorbis") << str("ogg") << false << strings({"8", "6", "5", "4", "2"})
                                      << str("6") << 4;
        row("opus offers original only", OutputFormat::opus)
            << str("Opus") << str("opus") << false << strings({"256", "192", "160", "128", "96", "64"}) << str("128")
            << 1;
        row("wma", OutputFormat::wma) << str("WMA") << str("wma") << false << strings({"256", "192", "128"})
                                      << str("192") << 3;
        row("ac3", OutputFormat::ac3) << str("AC3 Dolby Digital") << str("ac3") << false
                                      << strings({"640", "448", "384", "256", "192"}) << str("448") << 3;
        // Presets are compared in order, so "copy" must come first here, yet the default stays
        // "medium". The bare literal fits the QString column because QTestData turns a const char
        // * into a QString.
        row("mp4 offers copy first", OutputFormat::mp4)
            << str("MP4 (H.264)") << str("mp4") << false << QStringList{QStringLiteral("copy")} + qualities << "medium"
            << 3;
        // Shares the mp4 extension with the row above but not its "copy" preset, so the presets
        // cannot be derived from the extension.
        row("hevc has no copy", OutputFormat::hevc)
            << str("MP4 (HEVC)") << str("mp4") << false << qualities << str("medium") << 3;
        row("prores", OutputFormat::prores) << str("MOV (ProRes)") << str("mov") << false
                                            << strings({"proxy", "lt", "standard", "hq"}) << str("standard") << 3;
        row("mkv", OutputFormat::mkv) << str("MKV (H.264)") << str("mkv") << false
                                      << QStringList{QStringLiteral("copy")} + qualities << "medium" << 3;
        row("webm", OutputFormat::webm) << str("WebM (VP9)") << str("webm") << false << qualities << str("medium") << 3;
        row("avi", OutputFormat::avi) << str("AVI (Xvid)") << str("avi") << false << qualities << str("medium") << 3;
        row("wmv", OutputFormat::wmv) << str("WMV") << str("wmv") << false << qualities << str("medium") << 3;
        row("gif", OutputFormat::gif) << str("Animated GIF") << str("gif") << false << qualities << str("medium") << 3;
    }
    void formatTable()
    {
        QFETCH(int, format);
        QFETCH(QString, displayName);
        QFETCH(QString, extension);
        QFETCH(bool, coverArt);
        QFETCH(QStringList, presets);
        QFETCH(QString, defaultPreset);
        QFETCH(int, sampleRates);
        const OutputFormat f(static_cast<OutputFormat::Case>(format));
        QCOMPARE(f.displayName(), displayName);
        QCOMPARE(f.fileExtension(), extension);
        QCOMPARE(f.supportsCoverArt(), coverArt);
        // Collects the ids in the order offered, so the comparison below fails on a reordered list
        // as well as on a missing or extra preset.
        QStringList ids;
        for (const QualityPreset &preset : f.presets())
            ids << preset.id;
        QCOMPARE(ids, presets);
        QCOMPARE(f.defaultPresetID(), defaultPreset);
        // Checks hasPreset() against the format's own default, which ties it to the list that was
        // just compared.
        QVERIFY(f.hasPreset(f.defaultPresetID()));
        // The size goes first because QCOMPARE leaves the slot on a mismatch. Each row expects at
        // least one entry, so first() is not reached with an empty list.
        QCOMPARE(f.sampleRateOptions().size(), sampleRates);
        QCOMPARE(f.sampleRateOptions().first(), AudioSampleRate::original);
    }

    void presetLabels()
    {
        // Yields an empty string when the format lacks the id. Every expected label below is
        // non-empty, so a missing preset fails just like a wrong label.
        const auto labelOf = [](OutputFormat f, const QString &id) {
            for (const QualityPreset &preset : f.presets())
                if (preset.id == id)
                    return preset.label;
            return QString();
        };
        QCOMPARE(labelOf(OutputFormat::mp3, QStringLiteral("256")), QStringLiteral("256 kbps"));
        QCOMPARE(labelOf(OutputFormat::mp3, QStringLiteral("v0")), QStringLiteral("VBR V0 (~245 kbps)"));
        QCOMPARE(labelOf(OutputFormat::flac, QStringLiteral("auto")), QStringLiteral("Same as source"));
        QCOMPARE(labelOf(OutputFormat::ogg, QStringLiteral("2")), QStringLiteral("~96 kbps (q2)"));
        QCOMPARE(labelOf(OutputFormat::mkv, QStringLiteral("copy")), QStringLiteral("No re-encoding"));
        QCOMPARE(labelOf(OutputFormat::webm, QStringLiteral("high")), QStringLiteral("High"));
        QCOMPARE(labelOf(OutputFormat::prores, QStringLiteral("hq")), QStringLiteral("ProRes 422 HQ"));
        QCOMPARE(labelOf(OutputFormat::gif, QStringLiteral("low")), QStringLiteral("320 px, 10 fps"));
    }

    void optionEnums()
    {
        QCOMPARE(allVideoResolutions().size(), 7);
        QCOMPARE(allVideoResolutions().first(), VideoResolution::original);
        QCOMPARE(allVideoResolutions().last(), VideoResolution::p360);
        QCOMPARE(label(VideoResolution::p2160), QStringLiteral("4K (2160p)"));
        QCOMPARE(videoResolutionFromRawValue(u"p720"), VideoResolution::p720);
        // The raw value puts the letter first, "p720", so the customary spelling "720p" has to be
        // refused.
        QVERIFY(!videoResolutionFromRawValue(u"720p"));

        QCOMPARE(allAudioChannels().size(), 3);
        QCOMPARE(audioChannelsFromRawValue(u"mono"), AudioChannels::mono);
        QVERIFY(!audioChannelsFromRawValue(u"Mono"));

        QCOMPARE(label(AudioSampleRate::hz44100), QStringLiteral("44.1 kHz"));
        QCOMPARE(audioSampleRateFromRawValue(96000), AudioSampleRate::hz96000);
        // Zero is a valid raw value and stands for "original", so a result must be tested for
        // presence and not for being non-zero.
        QCOMPARE(audioSampleRateFromRawValue(0), AudioSampleRate::original);
        // The last value is 44100 * 2^32 = 189408057753600, whose low 32 bits are all zero.
        // Narrowed to a 32-bit int before the lookup it would become 0 and pass as "original", so
        // the range has to be checked on the full qint64.
        for (qint64 raw : {qint64(22050), qint64(-44100), qint64(44100) << 32})
            QVERIFY(!audioSampleRateFromRawValue(raw));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOutputFormat)
#include "tst_outputformat.moc"
