/*
 * Pins down what a ConversionItem holds when new, how its statuses compare and which writes reach
 * its listener. The notification tests attach a Recorder to an item, call setters and read the
 * recorded field sets straight after, so they rely on the item calling back within the setter and
 * not through the event loop. Status equality matters to them too: a status equal to the present
 * one is no change, and equality takes in the failure message.
 */
#include "ffmpeg/ConversionError.h"
#include "model/ConversionItem.h"

#include "TestHelpers.h"

#include <QTest>

// Hears an item's changes the way the list that holds it does.
struct Recorder final : ConversionItem::Listener
{
    // One entry per call, in order: the count gives the number of notifications, and an entry
    // shows which fields that call named.
    QList<ConversionItem::Fields> changes;
    void listedItemChanged(ConversionItem &, ConversionItem::Fields fields) override { changes << fields; }
};

class TestConversionItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newItem()
    {
        const QUrl url = QUrl::fromLocalFile(str("/Music/a.flac"));
        ConversionItem first(url, std::nullopt);
        ConversionItem second(url, QUrl::fromLocalFile(str("/Music")));
        QVERIFY(first.status().is(ConversionStatus::probing));
        QCOMPARE(first.progress(), 0.0);
        QVERIFY(!first.info() && !first.speed() && !first.outputURL() && !first.outputSize());
        // Both items have the same URL, so an id cannot be derived from the file alone.
        QVERIFY(first.id() != second.id());
        QCOMPARE(second.baseFolder(), QUrl::fromLocalFile(str("/Music")));
    }

    void statusEquality()
    {
        QCOMPARE(ConversionStatus::failure(str("x")), ConversionStatus::failure(str("x")));
        QVERIFY(ConversionStatus::failure(str("x")) != ConversionStatus::failure(str("y")));
        // An empty message does not make a failure equal to done: the kind counts as well as the
        // text.
        QVERIFY(ConversionStatus(ConversionStatus::done) != ConversionStatus::failure(QString()));
    }

    void errorTexts()
    {
        QCOMPARE(errorDescription(ConversionError::noVideo), str("The file has no video"));
        QCOMPARE(errorDescription(ConversionError::noAudio), str("The file has no audio tracks"));
    }

    // Each row writes a field twice; only a real change notifies, except `info`.
    void onlyRealChangesNotify_data()
    {
        // The number picks the setter in the test's switch, so a new row needs a case with the
        // same number.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("notificationsAfterTwoEqualWrites");
        QTest::addColumn<ConversionItem::Fields>("named");
        QTest::newRow("status") << 0 << 1 << ConversionItem::Fields(ConversionItem::Field::status);
        QTest::newRow("progress") << 1 << 1 << ConversionItem::Fields(ConversionItem::Field::progress);
        QTest::newRow("speed") << 2 << 1 << ConversionItem::Fields(ConversionItem::Field::speed);
        QTest::newRow("outputURL") << 3 << 1 << ConversionItem::Fields(ConversionItem::Field::outputURL);
        QTest::newRow("outputSize") << 4 << 1 << ConversionItem::Fields(ConversionItem::Field::outputSize);
        QTest::newRow("info always notifies") << 5 << 2 << ConversionItem::Fields(ConversionItem::Field::info);
    }
    void onlyRealChangesNotify()
    {
        QFETCH(int, field);
        QFETCH(int, notificationsAfterTwoEqualWrites);
        QFETCH(ConversionItem::Fields, named);
        ConversionItem item(QUrl::fromLocalFile(str("/a.wav")), std::nullopt);
        Recorder changed;
        item.setListener(&changed);
        // The first write changes the item and the second repeats it: progress goes from 0.0 to
        // 0.5, then from 0.5 to 0.5, which gives one entry, while two empty MediaInfo writes give
        // two.
        for (int i = 0; i < 2; ++i) {
            switch (field) {
            case 0: item.setStatus(ConversionStatus::converting); break;
            case 1: item.setProgress(0.5); break;
            case 2: item.setSpeed(1.5); break;
            case 3: item.setOutputURL(QUrl::fromLocalFile(str("/a.mp3"))); break;
            case 4: item.setOutputSize(1234); break;
            case 5: item.setInfo(MediaInfo{}); break;
            }
        }
        QCOMPARE(changed.changes.count(), notificationsAfterTwoEqualWrites);
        QCOMPARE(changed.changes.first(), named);
    }

    void failedWithAnotherMessageNotifies()
    {
        ConversionItem item(QUrl::fromLocalFile(str("/a.wav")), std::nullopt);
        Recorder changed;
        item.setListener(&changed);
        item.setStatus(ConversionStatus::failure(str("x")));
        item.setStatus(ConversionStatus::failure(str("x")));
        item.setStatus(ConversionStatus::failure(str("y")));
        // The first "x" and the "y" are recorded; the repeated "x" is not.
        QCOMPARE(changed.changes.count(), 2);
        item.setSpeed(std::nullopt); // already absent
        QCOMPARE(changed.changes.count(), 2);
        // A detached item tells nobody.
        item.setListener(nullptr);
        item.setStatus(ConversionStatus::done);
        QCOMPARE(changed.changes.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestConversionItem)
#include "tst_conversionitem.moc"
