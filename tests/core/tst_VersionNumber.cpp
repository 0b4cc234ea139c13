/*
 * Checks, table by table, how version text is split into whole-number components, how one strict
 * decimal is read, how two versions are ordered and when a system meets a minimum. Qt Test feeds
 * the rows of each _data slot one by one to the slot of the same name, which fetches the columns
 * by name and makes a single comparison. The last test has no table: it holds the same functions
 * against the C library the process runs on, so the file needs glibc's own header to build.
 */
#include "core/SystemVersion.h"
#include "core/VersionNumber.h"

#include <QTest>

#include <gnu/libc-version.h>

using Components = QList<qint64>;
// addColumn and QFETCH carry values through Qt's meta-type system, so the optional used as a
// column type is declared to it here.
Q_DECLARE_METATYPE(std::optional<qint64>)

class tst_VersionNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix these rules: dots separate, empty pieces vanish, and ASCII letters, signs and
    // spaces are taken out before a piece is read. For 2.0b1 the pieces are 2 and 0b1; the second
    // becomes 01 and reads as 1, giving {2, 1}.
    void components_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Components>("expected");
        QTest::newRow("plain") << QStringLiteral("14.2.1") << Components{14, 2, 1};
        QTest::newRow("empty") << QString() << Components{};
        QTest::newRow("only dots") << QStringLiteral("...") << Components{};
        QTest::newRow("empty pieces dropped") << QStringLiteral("1..2.") << Components{1, 2};
        QTest::newRow("leading zeros") << QStringLiteral("007") << Components{7};
        QTest::newRow("letters dropped") << QStringLiteral("2.0b1") << Components{2, 1};
        // A piece that has text but no digit keeps its place as 0, whereas an empty piece leaves
        // no component at all.
        QTest::newRow("letters only") << QStringLiteral("1.beta") << Components{1, 0};
        QTest::newRow("sign dropped") << QStringLiteral("-5.+3") << Components{5, 3};
        QTest::newRow("64-bit limit") << QStringLiteral("9223372036854775807") << Components{9223372036854775807};
        // This is 2^63, one above the qint64 maximum. The piece reads as 0 instead of being
        // clamped or wrapped, and the pieces after it are still read.
        QTest::newRow("beyond 64 bits") << QStringLiteral("9223372036854775808.1") << Components{0, 1};
        QTest::newRow("very long") << QStringLiteral("1") + QString(400, u'9') << Components{0};
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662.3") << Components{0, 3};
        // A digit from another script is not dropped as a letter would be: it spoils the whole
        // piece, so the result is 0 and not 1.
        QTest::newRow("Devanagari digit with ASCII") << QStringLiteral("1\u0967") << Components{0};
        QTest::newRow("fullwidth digits") << QStringLiteral("\uFF11\uFF14") << Components{0};
        // This digit lies above U+FFFF, so QString stores it as two UTF-16 units, neither of which
        // is a digit by itself.
        QTest::newRow("mathematical bold digit") << QStringLiteral("\U0001D7CF.2") << Components{0, 2};
        QTest::newRow("fraction") << QStringLiteral("1\u00BD.2") << Components{0, 2};
        QTest::newRow("superscript") << QStringLiteral("2\u00B2") << Components{0};
        QTest::newRow("roman numeral") << QStringLiteral("\u216B") << Components{0};
        QTest::newRow("numeral ideograph") << QStringLiteral("1\u4E09") << Components{0};
        QTest::newRow("digit with combining mark") << QStringLiteral("1\u0301.2") << Components{0, 2};
        // The escape takes exactly four hex digits, so the text is 1, a dot, U+0301 and 2. A dot
        // that carries a mark does not separate; both are dropped and the digits join to 12.
        QTest::newRow("dot with combining mark") << QStringLiteral("1.\u03012") << Components{12};
        QTest::newRow("spaces dropped") << QStringLiteral(" 1 . 2 ") << Components{1, 2};
    }

    void components()
    {
        QFETCH(QString, text);
        QFETCH(Components, expected);
        QCOMPARE(VersionNumber::components(text), expected);
    }

    // The one reader of whole numbers for both sides: builds and version pieces.
    void decimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("plain") << QStringLiteral("101") << std::optional<qint64>(101);
        QTest::newRow("zero") << QStringLiteral("0") << std::optional<qint64>(0);
        QTest::newRow("leading zeros") << QStringLiteral("007") << std::optional<qint64>(7);
        QTest::newRow("64-bit limit") << QStringLiteral("9223372036854775807")
                                      << std::optional<qint64>(9223372036854775807);
        // Overflow gives no value here, which keeps it apart from a genuine 0; components() turns
        // the same text into a 0.
        QTest::newRow("beyond 64 bits") << QStringLiteral("9223372036854775808") << std::optional<qint64>();
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        // Nothing is stripped at this level: a sign or a space makes the text unreadable, though
        // components() drops both.
        QTest::newRow("sign") << QStringLiteral("+1") << std::optional<qint64>();
        QTest::newRow("space") << QStringLiteral(" 1") << std::optional<qint64>();
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0660\u0661") << std::optional<qint64>();
        QTest::newRow("Devanagari zero") << QStringLiteral("\u0966") << std::optional<qint64>();
        QTest::newRow("fullwidth digits") << QStringLiteral("\uFF11\uFF14") << std::optional<qint64>();
    }

    void decimal()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(VersionNumber::decimal(text), expected);
    }

    // The order describes a relative to b, so descending means a is the newer. Components are
    // compared as numbers from the left, and the shorter list counts as if filled up with zeros:
    // 1.10 beats 1.9 because 10 > 9, and 1 equals 1.0.0.
    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<VersionNumber::Order>("expected");
        using VersionNumber::Order;
        QTest::newRow("1.10 > 1.9") << QStringLiteral("1.10") << QStringLiteral("1.9") << Order::descending;
        QTest::newRow("1.0 = 1") << QStringLiteral("1.0") << QStringLiteral("1") << Order::same;
        QTest::newRow("1 = 1.0.0") << QStringLiteral("1") << QStringLiteral("1.0.0") << Order::same;
        // 2.0b1 reads as {2, 1} and 2.0.5 as {2, 0, 5}, so 1 > 0 settles it at the second
        // component and the 5 never matters.
        QTest::newRow("2.0b1 > 2.0.5") << QStringLiteral("2.0b1") << QStringLiteral("2.0.5") << Order::descending;
        QTest::newRow("1.2 < 1.2.1") << QStringLiteral("1.2") << QStringLiteral("1.2.1") << Order::ascending;
        QTest::newRow("empty = 0") << QString() << QStringLiteral("0.0") << Order::same;
        QTest::newRow("empty < 0.1") << QString() << QStringLiteral("0.1") << Order::ascending;
        // Twenty digits do not fit in 64 bits, so the left side counts as 0 and sorts below 1.
        QTest::newRow("overflow reads 0")
            << QStringLiteral("99999999999999999999") << QStringLiteral("1") << Order::ascending;
        QTest::newRow("leading zeros") << QStringLiteral("1.007") << QStringLiteral("1.7") << Order::same;
    }

    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(VersionNumber::Order, expected);
        QCOMPARE(VersionNumber::compare(a, b), expected);
    }

    // A minimum is met when it does not order above the system's version; 14.1 fails against
    // 14.0.3 because 1 > 0 at the second component.
    void systemSatisfies_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<SystemVersion>("system");
        QTest::addColumn<bool>("satisfied");
        QTest::newRow("14 by 14.0.0") << QStringLiteral("14") << SystemVersion{14, 0, 0} << true;
        QTest::newRow("14.1 not by 14.0.3") << QStringLiteral("14.1") << SystemVersion{14, 0, 3} << false;
        // An empty minimum demands nothing, so even an all-zero system meets it.
        QTest::newRow("empty by anything") << QString() << SystemVersion{0, 0, 0} << true;
        QTest::newRow("2.31 by glibc 2.36") << QStringLiteral("2.31") << SystemVersion{2, 36, 0} << true;
        QTest::newRow("2.40 not by glibc 2.36") << QStringLiteral("2.40") << SystemVersion{2, 36, 0} << false;
        QTest::newRow("equal") << QStringLiteral("2.36.0") << SystemVersion{2, 36, 0} << true;
        // The system has three components, so its fourth counts as 0 and falls short of the 1.
        QTest::newRow("fourth component counts") << QStringLiteral("2.36.0.1") << SystemVersion{2, 36, 0} << false;
        // Read as 0.0 these would let any system pass; they are no minimum to go by.
        QTest::newRow("Arabic-Indic digits")
            << QStringLiteral("\u0662.\u0669\u0669") << SystemVersion{2, 36, 0} << false;
        QTest::newRow("fullwidth digit") << QStringLiteral("\uFF12.1") << SystemVersion{2, 36, 0} << false;
        QTest::newRow("superscript") << QStringLiteral("2.3\u00B2") << SystemVersion{2, 36, 0} << false;
        // Dropped letters do not make a minimum unreadable: this one reads as 2.1, which 2.36
        // meets.
        QTest::newRow("letters still dropped") << QStringLiteral("2.0b1") << SystemVersion{2, 36, 0} << true;
    }

    void systemSatisfies()
    {
        QFETCH(QString, minimum);
        QFETCH(SystemVersion, system);
        QFETCH(bool, satisfied);
        QCOMPARE(VersionNumber::systemSatisfies(minimum, system), satisfied);
    }

    void runningSystemIsGlibc()
    {
        const SystemVersion running = SystemVersion::running();
        const QString libc = QString::fromLatin1(gnu_get_libc_version());
        // Compared by order and not as text, so a missing or extra trailing zero, as in 2.36 and
        // 2.36.0, makes no difference.
        QCOMPARE(VersionNumber::compare(running.toString(), libc), VersionNumber::Order::same);
        // The comparison above would also hold if both sides read as zero; this rules that out.
        QVERIFY(running.majorVersion >= 2);
        // A system must meet its own version exactly, so the bound is inclusive on real data too.
        QVERIFY(VersionNumber::systemSatisfies(libc, running));
        QCOMPARE(SystemVersion::runningSystemName(), QStringLiteral("glibc"));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_VersionNumber)
#include "tst_VersionNumber.moc"
