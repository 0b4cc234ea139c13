/*
 * Checks the texts StatusBadge makes for progress, sizes and states, with many table rows placed
 * on either side of a rounding or unit limit. The functions are called without building a widget,
 * so a run without a GUI is enough. Wording comes from the English translation installed once at
 * the start, while the number format follows the QLocale passed with the call.
 */
#include "AppTranslations.h"
#include "mainwindow/StatusBadge.h"

#include "TestHelpers.h"

#include <QTest>

using OptionalSpeed = std::optional<double>;
// Test table cells are held by meta type, so the optional is declared as one for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(OptionalSpeed)

class TestStatusBadge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The application always runs with a translation; the English one holds the singular forms.
    void initTestCase() { AppTranslations::install(QLocale(QLocale::English)); }

    void progressText_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<OptionalSpeed>("speed");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        const QString en = str("en_US");
        QTest::newRow("start") << 0.0 << OptionalSpeed() << en << str("0 %");
        QTest::newRow("just above zero") << 0.004 << OptionalSpeed() << en << str("0 %");
        // 99.5 goes up to 100, so the text can read 100 % before the progress reaches 1.
        QTest::newRow("half rounds away from zero") << 0.995 << OptionalSpeed() << en << str("100 %");
        QTest::newRow("no speed") << 0.42 << OptionalSpeed() << en << str("42 %");
        // A speed of zero is treated like no speed: the separator and the factor are both left
        // out.
        QTest::newRow("zero speed") << 0.42 << OptionalSpeed(0.0) << en << str("42 %");
        // 42.5 becomes 43, where rounding half to even would give 42. The digit is chosen from the
        // speed before rounding: 9.96 is below ten, so it keeps one and prints 10.0, while 10.04
        // prints 10.
        QTest::newRow("speed below ten keeps a digit")
            << 0.425 << OptionalSpeed(9.96) << en << QString::fromUtf8("43 %  \u00b7  10.0\u00d7");
        QTest::newRow("speed of ten or more has none")
            << 0.425 << OptionalSpeed(10.04) << en << QString::fromUtf8("43 %  \u00b7  10\u00d7");
        QTest::newRow("slow") << 0.42 << OptionalSpeed(3.5) << en << QString::fromUtf8("42 %  \u00b7  3.5\u00d7");
        QTest::newRow("decimal comma") << 0.5 << OptionalSpeed(3.5) << str("de_DE")
                                       << QString::fromUtf8("50 %  \u00b7  3,5\u00d7");
    }

    void progressText()
    {
        QFETCH(double, progress);
        QFETCH(OptionalSpeed, speed);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(StatusBadge::progressText(progress, speed, QLocale(locale)), text);
    }

    void byteCount_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        const QString en = str("en_US");
        QTest::newRow("zero spelled out") << qint64(0) << en << str("Zero KB");
        QTest::newRow("one byte") << qint64(1) << en << str("1 byte");
        QTest::newRow("bytes") << qint64(999) << en << str("999 bytes");
        QTest::newRow("one kilobyte") << qint64(1000) << en << str("1 KB");
        QTest::newRow("kilobytes round to whole") << qint64(1499) << en << str("1 KB");
        QTest::newRow("kilobytes round up") << qint64(1500) << en << str("2 KB");
        QTest::newRow("largest kilobytes") << qint64(999'499) << en << str("999 KB");
        // 999.5 KB would round to 1000 KB, so the next unit takes over; one byte less still gives
        // 999 KB.
        QTest::newRow("kilobytes roll over") << qint64(999'500) << en << str("1 MB");
        QTest::newRow("megabytes keep one digit") << qint64(4'200'000) << en << str("4.2 MB");
        QTest::newRow("whole megabytes drop the zero") << qint64(12'000'000) << en << str("12 MB");
        // The limit depends on the digits shown: 999.95 MB at one digit would be 1000.0 MB, so it
        // becomes 1 GB.
        QTest::newRow("megabytes roll over") << qint64(999'950'000) << en << str("1 GB");
        QTest::newRow("gigabytes keep two digits") << qint64(1'234'567'890) << en << str("1.23 GB");
        // 2.50 loses its last zero, just as 12.0 does above, so the digit counts are maximums.
        QTest::newRow("terabytes") << qint64(2'500'000'000'000) << en << str("2.5 TB");
        QTest::newRow("decimal comma") << qint64(4'200'000) << str("de_DE") << str("4,2 MB");
    }

    void byteCount()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(StatusBadge::byteCount(bytes, QLocale(locale)), text);
    }

    void words_data()
    {
        // The kind travels as an int and is cast back in words(), which spares the enum a meta
        // type declaration.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        QTest::newRow("ready") << int(ConversionStatus::ready) << str("Ready");
        QTest::newRow("waiting") << int(ConversionStatus::waiting) << str("Queued");
        QTest::newRow("cancelled") << int(ConversionStatus::cancelled) << str("Stopped");
        QTest::newRow("probing shows a spinner") << int(ConversionStatus::probing) << QString();
        QTest::newRow("failed shows a symbol") << int(ConversionStatus::failed) << QString();
    }

    void words()
    {
        QFETCH(int, kind);
        QFETCH(QString, word);
        QCOMPARE(StatusBadge::word(ConversionStatus::Kind(kind)), word);
    }
};

QTEST_GUILESS_MAIN(TestStatusBadge)
#include "tst_statusbadge.moc"
