/*
 * Checks how ffprobe's JSON report is decoded into a structure of optional fields. Good documents
 * show that figures printed as text stay text, that null and missing keys both leave a field
 * unset, and that unknown keys do no harm. Bad documents show that a single value of the wrong
 * type rejects the whole report, with an error that says where it was. Inputs about a single
 * stream go through streamDocument(), the others are written out in full.
 */
#include "media/ProbeOutput.h"

#include <QTest>

namespace {

// Supplies index 0 because a stream without an index is rejected, which would hide what the row is
// about. `streamBody` must not be empty: the comma before it would then leave invalid JSON.
QByteArray streamDocument(const QByteArray &streamBody)
{
    return "{\"streams\": [{\"index\": 0, " + streamBody + "}]}";
}

} // namespace

class TestProbeOutput : public QObject
{
    Q_OBJECT

private slots:
    void audioStreamKeepsNumericTextsAsText()
    {
        const auto output = ProbeOutput::decode(streamDocument(
            R"("codec_type": "audio", "codec_name": "flac", "sample_rate": "44100", "channels": 2,
               "channel_layout": "stereo", "sample_fmt": "s16", "bits_per_raw_sample": "16", "bit_rate": "1411200", "profile": null)"));
        QVERIFY(output.has_value());
        // Checked before first() is called, which must not be used on an empty list.
        QVERIFY(output->streams && output->streams->size() == 1);
        const ProbeOutput::Stream &stream = output->streams->first();
        QCOMPARE(stream.index, 0);
        QCOMPARE(stream.codec_type, QStringLiteral("audio"));
        QCOMPARE(stream.codec_name, QStringLiteral("flac"));
        QCOMPARE(stream.sample_rate, QStringLiteral("44100"));
        QCOMPARE(stream.channels, 2);
        QCOMPARE(stream.channel_layout, QStringLiteral("stereo"));
        QCOMPARE(stream.sample_fmt, QStringLiteral("s16"));
        QCOMPARE(stream.bits_per_raw_sample, QStringLiteral("16"));
        // Fields that the report does not mention have to stay unset, not turn into zero or an
        // empty container, so that readers can tell "unknown" from "none".
        QVERIFY(!stream.bits_per_sample && !stream.width && !stream.disposition && !stream.side_data_list);
        QVERIFY(!output->format);
    }

    void videoStreamWithMapsAndSideData()
    {
        const auto output = ProbeOutput::decode(R"({
            "streams": [{"index": 3, "codec_type": "video", "width": 1920, "height": 1080,
                         "avg_frame_rate": "30000/1001", "r_frame_rate": "0/0", "duration": "12.5",
                         "disposition": {"default": 1, "attached_pic": 0},
                         "tags": {"language": "und", "HANDLER": "x"},
                         "side_data_list": [{"side_data_type": "CPB"}, {"side_data_type": "Display Matrix", "rotation": -90},
                                            {"rotation": 89.9}]}],
            "format": {"duration": "N/A", "tags": {"title": "T"}, "size": "12345"}})");
        QVERIFY(output.has_value());
        const ProbeOutput::Stream &stream = output->streams->first();
        QCOMPARE(stream.index, 3);
        QCOMPARE(stream.width, 1920);
        QCOMPARE(stream.height, 1080);
        QCOMPARE(stream.avg_frame_rate, QStringLiteral("30000/1001"));
        QCOMPARE(stream.duration, QStringLiteral("12.5"));
        // A flag of 0 is kept as an entry with the value 0. Code that reads a disposition must
        // therefore look at the value, not just at whether the key is there.
        const QMap<QString, qint64> disposition{{QStringLiteral("default"), 1}, {QStringLiteral("attached_pic"), 0}};
        QCOMPARE(stream.disposition, disposition);
        // Tag names keep their upper case, so a lookup has to allow for the spelling the container
        // used.
        QCOMPARE(stream.tags->value(QStringLiteral("HANDLER")), QStringLiteral("x"));
        // One entry per element of the list, even for the first, which has no rotation. The whole
        // number -90 becomes a double and 89.9 keeps its fraction.
        const QList<ProbeOutput::SideData> sideData{{std::nullopt}, {-90.0}, {89.9}};
        QCOMPARE(stream.side_data_list, sideData);
        // "N/A" is accepted as plain text: decoding does not try to read a number from it, which
        // is left to whoever uses the duration.
        QCOMPARE(output->format->duration, QStringLiteral("N/A"));
        QCOMPARE(output->format->tags->value(QStringLiteral("title")), QStringLiteral("T"));
    }

    // Tells a part that is missing from one that is present but empty: `{}` has no stream list,
    // while `{"streams": []}` has one of size zero.
    void absentValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasStreams");
        QTest::addColumn<bool>("hasFormat");
        QTest::newRow("empty object") << QByteArray("{}") << false << false;
        QTest::newRow("empty stream list") << QByteArray(R"({"streams": []})") << true << false;
        QTest::newRow("null streams and format")
            << QByteArray(R"({"streams": null, "format": null})") << false << false;
        QTest::newRow("empty format") << QByteArray(R"({"format": {}})") << false << true;
        // Keys are matched by exact case, so "Streams" is an unknown key and its number does not
        // count as a stream list of the wrong type.
        QTest::newRow("other keys only") << QByteArray(R"({"programs": [], "Streams": 5})") << false << false;
    }

    void absentValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasStreams);
        QFETCH(bool, hasFormat);
        const auto output = ProbeOutput::decode(json);
        QVERIFY(output.has_value());
        QCOMPARE(output->streams.has_value(), hasStreams);
        // The row that has a stream list gives an empty one, so this needs no column of its own.
        // Without the condition an unset optional would be read.
        if (hasStreams)
            QVERIFY(output->streams->isEmpty());
        QCOMPARE(output->format.has_value(), hasFormat);
    }

    void nullAndMissingAreTheSame()
    {
        const auto withNull =
            ProbeOutput::decode(streamDocument(R"("codec_name": null, "channels": null, "tags": null)"));
        // "Codec_Name" differs from the real key in case and is ignored. Were it taken for
        // codec_name, the 7 would fail the decoding, since that field must be text.
        const auto missing = ProbeOutput::decode(streamDocument(R"("Codec_Name": 7)"));
        QVERIFY(withNull.has_value() && missing.has_value());
        QVERIFY(!withNull->streams->first().codec_name);
        // Comparing whole reports covers channels and tags along with the codec name.
        QCOMPARE(*withNull, *missing);
    }

    // Odd values pass as long as they fit their type; judging whether they make sense is not the
    // decoder's work.
    void absurdButWellTypedNumbers()
    {
        const auto output = ProbeOutput::decode(streamDocument(
            R"("channels": 9223372036854775807, "width": 2.0, "side_data_list": [{"rotation": 1e300}])"));
        QVERIFY(output.has_value());
        // The largest qint64 has to arrive exactly. Read by way of a double it would be rounded up
        // to 2^63, which no longer fits.
        QCOMPARE(output->streams->first().channels, std::numeric_limits<qint64>::max());
        // 2.0 is written with a fraction but has a whole value, so it is accepted; 2.5 is refused
        // in the rows below.
        QCOMPARE(output->streams->first().width, 2);
        QCOMPARE(output->streams->first().side_data_list->first().rotation, 1e300);
    }

    // Each row pairs a bad report with a text that the error has to mention, mostly the path to
    // the value at fault.
    void wrongDocumentsFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("sample rate as a number")
            << streamDocument(R"("sample_rate": 44100)") << QStringLiteral("sample_rate");
        QTest::newRow("channels as text") << streamDocument(R"("channels": "2")") << QStringLiteral("channels");
        QTest::newRow("fractional channels") << streamDocument(R"("channels": 2.5)") << QStringLiteral("channels");
        // The same 1e300 is accepted as a rotation, which is a double. A width has to fit into 64
        // bits, and this does not.
        QTest::newRow("width beyond 64 bits") << streamDocument(R"("width": 1e300)") << QStringLiteral("width");
        QTest::newRow("codec name as a number")
            << streamDocument(R"("codec_name": 27)") << QStringLiteral("codec_name");
        QTest::newRow("rotation as text")
            << streamDocument(R"("side_data_list": [{"rotation": "-90"}])") << QStringLiteral("rotation");
        // List positions belong to the path in the error and count from zero.
        QTest::newRow("side data element not an object")
            << streamDocument(R"("side_data_list": [5])") << QStringLiteral("side_data_list[0]");
        QTest::newRow("side data not an array")
            << streamDocument(R"("side_data_list": {})") << QStringLiteral("side_data_list");
        QTest::newRow("fractional disposition flag")
            << streamDocument(R"("disposition": {"default": 0.5})") << QStringLiteral("disposition.default");
        // Null is fine for a whole optional field such as tags, but the entries of a map are plain
        // values and cannot be unset.
        QTest::newRow("null disposition flag")
            << streamDocument(R"("disposition": {"default": null})") << QStringLiteral("disposition.default");
        QTest::newRow("tag that is not text")
            << streamDocument(R"("tags": {"track": 1})") << QStringLiteral("tags.track");
        QTest::newRow("disposition not an object")
            << streamDocument(R"("disposition": [1])") << QStringLiteral("disposition");
        // The first stream is good, so the error has to point at the second one, streams[1].
        QTest::newRow("stream without index")
            << QByteArray(R"({"streams": [{"index": 0, "codec_type": "audio"}, {"codec_type": "video"}]})")
            << QStringLiteral("streams[1].index");
        // Unlike codec_name or channels, the index is required, so null is refused just as a
        // missing key is.
        QTest::newRow("null index") << QByteArray(R"({"streams": [{"index": null}]})") << QStringLiteral("index");
        QTest::newRow("index as text") << QByteArray(R"({"streams": [{"index": "0"}]})") << QStringLiteral("index");
        QTest::newRow("fractional index") << QByteArray(R"({"streams": [{"index": 0.5}]})") << QStringLiteral("index");
        QTest::newRow("stream that is not an object")
            << QByteArray(R"({"streams": ["audio"]})") << QStringLiteral("streams[0]");
        QTest::newRow("streams not an array") << QByteArray(R"({"streams": {}})") << QStringLiteral("streams");
        QTest::newRow("format not an object") << QByteArray(R"({"format": "mp4"})") << QStringLiteral("format");
        QTest::newRow("format duration as a number")
            << QByteArray(R"({"format": {"duration": 12.5}})") << QStringLiteral("format.duration");
        // This is valid JSON of the wrong kind, so the error speaks of the expected object and not
        // of a syntax error.
        QTest::newRow("top level array") << QByteArray("[]") << QStringLiteral("object");
        QTest::newRow("empty output") << QByteArray() << QStringLiteral("JSON");
        QTest::newRow("text message") << QByteArray("Invalid data found when processing input\n")
                                      << QStringLiteral("JSON");
        // The index was already complete when the text broke off, but there is no partial result:
        // the whole decoding fails.
        QTest::newRow("cut off") << QByteArray(R"({"streams": [{"index": 0)") << QStringLiteral("JSON");
    }

    void wrongDocumentsFail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mentions);
        const auto output = ProbeOutput::decode(json);
        QVERIFY(!output.has_value());
        // Looking for a fragment leaves the rest of the wording free. On a mismatch the full
        // description is printed.
        QVERIFY2(output.error().errorDescription().contains(mentions), qPrintable(output.error().errorDescription()));
    }

    // A stream's place in the list and its index are separate things: the first entry here has
    // index 2. Code that refers to a stream by number must read `index` and not use the position.
    void streamsKeepTheToolsOrder()
    {
        const auto output = ProbeOutput::decode(R"({"streams": [{"index": 2}, {"index": 0}, {"index": 1}]})");
        QVERIFY(output.has_value());
        QCOMPARE(output->streams->size(), 3);
        QCOMPARE(output->streams->at(0).index, 2);
        QCOMPARE(output->streams->at(1).index, 0);
        QCOMPARE(output->streams->at(2).index, 1);
    }
};

QTEST_GUILESS_MAIN(TestProbeOutput)
#include "tst_probeoutput.moc"
