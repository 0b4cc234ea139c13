/*
 * Checks the JSON form of UpdateManifest in both directions: which documents decode, which are
 * refused, and whether an encoded manifest decodes to an equal one. Nearly every input comes from
 * one valid document in which a single member can be dropped or replaced, so such a case can fail
 * for one reason. Functions ending in _data supply the rows for the test of the same name, which
 * Qt Test then runs once per row. The tests share no state and do not depend on their order.
 */
#include "core/UpdateManifest.h"

#include <QJsonDocument>
#include <QTest>

class tst_UpdateManifest : public QObject
{
    Q_OBJECT

private:
    // A null replacement drops the member; a non-null one is written verbatim as the JSON value,
    // so text must bring its own quotes. Thus sample("notes") has no notes, sample("notes",
    // "null") has a JSON null and sample("notes", "\"\"") an empty string. A key that matches no
    // member leaves the valid document unchanged, so a misspelt one would not be noticed here.
    static QByteArray sample(const QByteArray &replacedKey = {}, const QByteArray &replacement = {})
    {
        QList<std::pair<QByteArray, QByteArray>> members{
            {"version", "\"1.4\""},        {"build", "42"},
            {"size", "1048576"},           {"sha256", "\"" + QByteArray(64, 'a') + "\""},
            {"minimumSystem", "\"2.31\""}, {"notes", "\"Faster.\""},
            {"signature", "\"c2ln\""},
        };
        QByteArrayList written;
        for (const auto &[key, value] : members) {
            if (key != replacedKey)
                written.append("\"" + key + "\": " + value);
            else if (!replacement.isNull())
                written.append("\"" + key + "\": " + replacement);
        }
        return "{" + written.join(", ") + "}";
    }

private Q_SLOTS:
    void decodesEveryField()
    {
        const auto manifest = UpdateManifest::fromJson(sample());
        QVERIFY(manifest.has_value());
        QCOMPARE(manifest->version, QStringLiteral("1.4"));
        QCOMPARE(manifest->build, 42);
        QCOMPARE(manifest->size, 1048576);
        QCOMPARE(manifest->sha256, QString(64, u'a'));
        QCOMPARE(manifest->minimumSystem, QStringLiteral("2.31"));
        QCOMPARE(manifest->notes, std::optional<QString>(QStringLiteral("Faster.")));
        QCOMPARE(manifest->signature, QStringLiteral("c2ln"));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");

        // "notes" is absent from this list because a manifest may lack it; its own rows follow
        // below.
        for (const char *key : {"version", "build", "size", "sha256", "minimumSystem", "signature"})
            QTest::addRow("missing %s", key) << sample(key) << false;
        for (const char *key : {"version", "sha256", "minimumSystem", "signature"}) {
            QTest::addRow("%s as number", key) << sample(key, "1") << false;
            QTest::addRow("%s as null", key) << sample(key, "null") << false;
        }
        for (const char *key : {"build", "size"}) {
            QTest::addRow("%s as text", key) << sample(key, "\"42\"") << false;
            QTest::addRow("%s as fraction", key) << sample(key, "4.5") << false;
            // 9223372036854775808 is 2^63, one more than the largest signed 64-bit value, and the
            // next row is one less than the smallest. Read as a double, that second number rounds
            // to -2^63, which is in range, so a check made after such a conversion would miss it.
            QTest::addRow("%s beyond 64 bits", key) << sample(key, "9223372036854775808") << false;
            QTest::addRow("%s below 64 bits", key) << sample(key, "-9223372036854775809") << false;
            QTest::addRow("%s huge", key) << sample(key, "1e300") << false;
            QTest::addRow("%s as bool", key) << sample(key, "true") << false;
            QTest::addRow("%s as null", key) << sample(key, "null") << false;
            // Decoding checks the type and range, not the meaning: -7 is accepted here, while
            // UpdateSignature::open refuses a negative build or size.
            QTest::addRow("%s negative", key) << sample(key, "-7") << true;
            QTest::addRow("%s at the 64-bit limit", key) << sample(key, "9223372036854775807") << true;
        }
        QTest::newRow("notes absent") << sample("notes") << true;
        QTest::newRow("notes null") << sample("notes", "null") << true;
        QTest::newRow("notes empty") << sample("notes", "\"\"") << true;
        QTest::newRow("notes as number") << sample("notes", "3") << false;
        QTest::newRow("notes as array") << sample("notes", "[\"a\"]") << false;
        // The JSON escape names a high surrogate without its low half: correct syntax, but not
        // valid Unicode text.
        QTest::newRow("notes with a lone surrogate") << sample("notes", "\"\\ud800\"") << false;
        // The byte C3 announces a two-byte UTF-8 sequence, but 28 is "(" and cannot continue it.
        QTest::newRow("notes with invalid UTF-8") << sample("notes", "\"caf\xC3\x28\"") << false;
        QTest::newRow("notes of megabytes") << sample("notes", "\"" + QByteArray(8 * 1024 * 1024, 'n') + "\"") << true;
        // Chopping the closing brace makes room for one more member; the "truncated" row uses the
        // same cut to leave the object open.
        QTest::newRow("unknown keys ignored") << QByteArray(sample().chopped(1) + ", \"extra\": {\"a\": 1}}") << true;
        QTest::newRow("array") << QByteArray("[1, 2]") << false;
        QTest::newRow("not JSON") << QByteArray("version=1.4") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("truncated") << sample().chopped(1) << false;
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const auto manifest = UpdateManifest::fromJson(json);
        // A mismatch ends the test here, so error() below is reached only when there is an error
        // to read.
        QCOMPARE(manifest.has_value(), decodes);
        if (!decodes)
            QVERIFY(!manifest.error().errorDescription().isEmpty());
    }

    void nullNotesDecodeAsAbsent()
    {
        const auto withNull = UpdateManifest::fromJson(sample("notes", "null"));
        const auto without = UpdateManifest::fromJson(sample("notes"));
        QVERIFY(withNull && without);
        // Null and missing notes must give equal manifests, while empty notes remain a distinct
        // value.
        QCOMPARE(withNull->notes, std::nullopt);
        QCOMPARE(*withNull, *without);
        const auto empty = UpdateManifest::fromJson(sample("notes", "\"\""));
        QVERIFY(empty);
        QVERIFY(*empty != *without);
    }

    void encodingLeavesOutAbsentNotes()
    {
        UpdateManifest manifest = UpdateManifest::fromJson(sample("notes")).value();
        const QJsonObject object = QJsonDocument::fromJson(manifest.toJson()).object();
        QVERIFY(!object.contains(QStringLiteral("notes")));
        // The sample has seven members, so six remain without the notes.
        QCOMPARE(object.size(), 6);

        // Assigning a null QString still fills the optional, so the member must be written: the
        // optional decides, not QString::isNull.
        manifest.notes = QString();
        QVERIFY(QJsonDocument::fromJson(manifest.toJson()).object().contains(QStringLiteral("notes")));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("with notes") << sample();
        QTest::newRow("without notes") << sample("notes");
        QTest::newRow("largest numbers") << sample("build", "9223372036854775807");
        QTest::newRow("negative build") << sample("build", "-9223372036854775808");
        // The four bytes from F0 are one character that takes two UTF-16 units in a QString. The
        // line break and quotes arrive as JSON escapes, so the encoder has to escape them again.
        QTest::newRow("unicode notes") << sample("notes", "\"Schneller \xF0\x9F\x9A\x80 \\n und \\\"besser\\\"\"");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, json);
        const UpdateManifest manifest = UpdateManifest::fromJson(json).value();
        // This compares two decoded manifests, so it shows that encoding keeps what was decoded,
        // not that the first decoding was right.
        QCOMPARE(UpdateManifest::fromJson(manifest.toJson()).value(), manifest);
    }
};

QTEST_GUILESS_MAIN(tst_UpdateManifest)
#include "tst_UpdateManifest.moc"
