/*
 * Exercises a list of scanned files: which rows it announces, what it counts per status, and how
 * it answers lookups as items are appended, removed and changed. Each case fills its own ItemList
 * with made-up paths, acts through the list or the items' setters, then compares the recorded
 * signals with the resulting rows. Removal goes by id, so ids and expected URLs are gathered while
 * the old row numbers still hold. Nothing is created on disk.
 */
#include "model/ItemList.h"

#include "TestHelpers.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Numbering restarts at 0, so two calls with the same prefix overlap: files(4) is files(3) plus
// one new path. The duplicate checks rely on this, and a different prefix avoids it.
QList<ScannedFile> files(int count, const QString &prefix = QStringLiteral("/m/"))
{
    QList<ScannedFile> list;
    for (int i = 0; i < count; ++i)
        list.append({QUrl::fromLocalFile(prefix + QString::number(i) + QStringLiteral(".wav")), std::nullopt});
    return list;
}

// Rows are read at the moment of the call and must exist in the list. The set forgets their order,
// so the order of the announced ranges comes from the list alone.
QSet<QUuid> idsAt(const ItemList &list, const QList<int> &rows)
{
    QSet<QUuid> ids;
    for (int row : rows)
        ids.insert(list.items().at(row)->id());
    return ids;
}

using Range = std::pair<qsizetype, qsizetype>;

} // namespace

class TestItemList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendSkipsListedPathsAndAnnouncesOneRange()
    {
        ItemList list;
        QSignalSpy inserted(&list, &ItemList::itemsInserted);
        QCOMPARE(list.append(files(3)).size(), 3);
        // The same files again, one of them spelled with a redundant separator, and one new.
        QList<ScannedFile> again = files(4);
        again[1].url = QUrl::fromLocalFile(str("/m//1.wav"));
        // Rows 0 to 2 are already listed, the respelled one included, so of four files only 3.wav
        // is added.
        QCOMPARE(list.append(again).size(), 1);
        QCOMPARE(list.append(files(2)).size(), 0);
        // Three appends but two signals: the one that added nothing stays silent.
        QCOMPARE(inserted.count(), 2);
        // Both ends of a range are inclusive, so three items in an empty list are 0 to 2 and a
        // single one is 3 to 3.
        QCOMPARE(inserted.at(0), (QVariantList{qsizetype(0), qsizetype(2)}));
        QCOMPARE(inserted.at(1), (QVariantList{qsizetype(3), qsizetype(3)}));
        QCOMPARE(list.count(ConversionStatus::probing), 4);
    }

    void removalRanges_data()
    {
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QList<Range>>("ranges");
        QTest::newRow("one row") << QList<int>{4} << QList<Range>{{4, 4}};
        QTest::newRow("one block") << QList<int>{2, 3, 4} << QList<Range>{{2, 4}};
        // Blocks go from the bottom up so that a removal never shifts a range still to come: once
        // 7 to 8 are gone, 5 and 0 to 1 are still at their old rows.
        QTest::newRow("scattered, highest first") << QList<int>{0, 1, 5, 7, 8} << QList<Range>{{7, 8}, {5, 5}, {0, 1}};
        QTest::newRow("everything") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QList<Range>{{0, 9}};
    }
    void removalRanges()
    {
        QFETCH(QList<int>, removed);
        QFETCH(QList<Range>, ranges);
        ItemList list;
        list.append(files(10));
        // Survivors are remembered by URL, because their row numbers change with the removal.
        QList<QUrl> expectedLeft;
        for (int row = 0; row < 10; ++row)
            if (!removed.contains(row))
                expectedLeft.append(list.items().at(row)->url());

        QList<Range> announced;
        qsizetype sizeBefore = 0;
        // The size is read while the range is still present, and the handler below subtracts from
        // it. With several ranges it is refreshed before each one, so a list that dropped all rows
        // at once would fail.
        connect(&list, &ItemList::itemsAboutToBeRemoved, this, [&](qsizetype first, qsizetype last) {
            announced.append({first, last});
            sizeBefore = list.size();
        });
        connect(&list, &ItemList::itemsRemoved, this, [&](qsizetype first, qsizetype last) {
            // Each range is gone by the time it is reported, and only that range.
            QCOMPARE(list.size(), sizeBefore - (last - first + 1));
        });
        QCOMPARE(list.remove(idsAt(list, removed)), removed.size());
        QCOMPARE(announced, ranges);

        QList<QUrl> left;
        for (qsizetype row = 0; row < list.size(); ++row) {
            left.append(list.items().at(row)->url());
            // The lookup from id to row has to follow the shift as well, not just the order of the
            // items.
            QCOMPARE(list.rowOf(list.items().at(row)->id()), row);
        }
        QCOMPARE(left, expectedLeft);
        // A removed path can be added again.
        QCOMPARE(list.append(files(10)).size(), removed.size());
    }

    void manyRangesAreAnnouncedAsAReset()
    {
        ItemList list;
        list.append(files(1000));
        // Removing every second row leaves no two removed rows adjacent, which makes 500 ranges of
        // one row each.
        QList<int> everyOther;
        for (int row = 0; row < 1000; row += 2)
            everyOther.append(row);
        QSignalSpy ranges(&list, &ItemList::itemsAboutToBeRemoved);
        QSignalSpy reset(&list, &ItemList::itemsReset);
        list.remove(idsAt(list, everyOther));
        QCOMPARE(ranges.count(), 0);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.size(), 500);
        // The last survivor started at row 999, so this fails if the reset path leaves old row
        // numbers in the lookup.
        QCOMPARE(list.rowOf(list.items().at(499)->id()), 499);
    }

    void changesNameTheRowAndMoveTheCounts()
    {
        ItemList list;
        list.append(files(5));
        QSignalSpy changed(&list, &ItemList::itemChanged);
        // Row 3 starts waiting before row 1, which shows further down that firstWaiting goes by
        // row and not by who waited first.
        list.items().at(3)->setStatus(ConversionStatus::waiting);
        list.items().at(1)->setStatus(ConversionStatus::waiting);
        list.items().at(1)->setProgress(0.5);
        QCOMPARE(changed.count(), 3);
        // The third signal carries row 1 and progress as its only changed field.
        QCOMPARE(
            changed.at(2),
            (QVariantList{qsizetype(1), QVariant::fromValue(ConversionItem::Fields(ConversionItem::Field::progress))}));
        QCOMPARE(list.count(ConversionStatus::waiting), 2);
        QCOMPARE(list.count(ConversionStatus::probing), 3);
        QCOMPARE(list.firstWaiting(), list.items().at(1));
        list.items().at(1)->setStatus(ConversionStatus::converting);
        QCOMPARE(list.firstWaiting(), list.items().at(3));

        // A removed item that lives on (a running job holds it) no longer reaches the list.
        const ItemList::Item held = list.items().at(3);
        // The copy in held keeps the item usable after the list lets go of it. It was the last
        // waiting item, so firstWaiting becomes null.
        list.remove({held->id()});
        QCOMPARE(list.firstWaiting(), nullptr);
        // Drops the signals recorded so far, leaving only what the held item might still cause.
        changed.clear();
        held->setStatus(ConversionStatus::done);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(list.count(ConversionStatus::done), 0);
    }

    // The cursor of the first row still being analysed moves on as analyses end, whatever
    // their order and outcome, and stays right across appends and removals.
    void firstAnalysingRowFollowsTheAnalyses()
    {
        ItemList list;
        list.append(files(4));
        QCOMPARE(list.firstAnalysingRow(), 0);
        // Row 2 ends first, yet row 0 still holds the cursor. Once row 0 ends too, it moves to row
        // 1.
        list.items().at(2)->setStatus(ConversionStatus::ready);
        list.items().at(0)->setStatus(ConversionStatus::ready);
        QCOMPARE(list.firstAnalysingRow(), 1);
        // A failure ends an analysis just as success does. Row 2 is already done, so the cursor
        // jumps from 1 to 3.
        list.items().at(1)->setStatus(ConversionStatus::failure(str("unreadable")));
        QCOMPARE(list.firstAnalysingRow(), 3);
        list.items().at(3)->setStatus(ConversionStatus::ready);
        // With nothing left to analyse the answer is the list's size, not a negative value.
        QCOMPARE(list.firstAnalysingRow(), 4);
        // The other prefix matters: the default one would repeat listed paths and append nothing.
        // The new rows are 4 and 5, so the cursor's 4 now names a real row.
        list.append(files(2, str("/n/")));
        QCOMPARE(list.firstAnalysingRow(), 4);
        // A row removed before the cursor pulls it back by one, from 4 to 3.
        list.remove(idsAt(list, {0}));
        QCOMPARE(list.firstAnalysingRow(), 3);
        // These are the two rows still being analysed, so the cursor ends up at the size again,
        // now 3.
        list.remove(idsAt(list, {3, 4}));
        QCOMPARE(list.firstAnalysingRow(), list.size());
    }
};

QTEST_GUILESS_MAIN(TestItemList)
#include "tst_itemlist.moc"
