/*
 * Feeds strings and column limits to TerminalText::fitted and checks both the text it returns and
 * the columns that text takes. A data row gives the input, the limit, the exact result and its
 * width; the test then adds up TerminalText::columnsOf over the result, so the two functions must
 * agree on widths.
 */
#include "TerminalText.h"

#include <QTest>

class TestTerminalText : public QObject
{
    Q_OBJECT

private slots:
    // The status line must never wrap: a wrapped line cannot be cleared with a carriage return.
    void fittedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("width"); // of the expected text
        const QString cjk = QStringLiteral("\u97f3\u697d\u306e\u30d5\u30a1\u30a4\u30eb"); // seven wide characters
        QTest::newRow("short text stays") << QStringLiteral("1/3 done") << 20 << QStringLiteral("1/3 done") << 8;
        QTest::newRow("exact fit stays") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde") << 5;
        QTest::newRow("latin cut with an ellipsis")
            << QStringLiteral("abcdef") << 5 << QStringLiteral("abcd\u2026") << 5;
        // Three wide characters take 6 columns and the ellipsis 1, so 7 of 8 are used; a fourth
        // would make 9.
        QTest::newRow("wide characters count twice") << cjk << 8 << cjk.left(3) + QChar(0x2026) << 7;
        // One narrow and two wide characters take 5 columns and the ellipsis fills the sixth.
        QTest::newRow("wide character that would straddle the edge goes")
            << QStringLiteral("a") + cjk << 6 << QStringLiteral("a") + cjk.left(2) + QChar(0x2026) << 6;
        QTest::newRow("wide text that fits stays") << cjk << 14 << cjk << 14;
        QTest::newRow("combining marks take no column")
            << QStringLiteral("e\u0301e\u0301e\u0301") << 3 << QStringLiteral("e\u0301e\u0301e\u0301") << 3;
        QTest::newRow("emoji outside the basic plane")
            << QStringLiteral("a\U0001F3B5b\U0001F3B5") << 4 << QStringLiteral("a\U0001F3B5\u2026") << 4;
        QTest::newRow("line breaks and escapes cannot move the cursor")
            << QStringLiteral("line\nbreak\x1b[2J.wav") << 40 << QStringLiteral("line?break?[2J.wav") << 18;
    }
    void fittedText()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QString, expected);
        QFETCH(int, width);
        const QString line = TerminalText::fitted(text, columns);
        QCOMPARE(line, expected);
        int used = 0;
        // Counted by code point, since an emoji outside the basic plane is two QChars but one
        // character.
        for (const uint c : line.toUcs4())
            used += TerminalText::columnsOf(c);
        QCOMPARE(used, width);
        QVERIFY(used <= columns);
    }
};

QTEST_APPLESS_MAIN(TestTerminalText)
#include "tst_terminaltext.moc"
