#pragma once

#include "media/ScannedFile.h"
#include "model/ConversionItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <array>
#include <memory>

// The ordered list of items with what a view of a hundred thousand rows needs: the row of an
// id in constant time, range signals for insertions and removals, the changed fields of one
// row, and counts of items per status without walking the list.
class ItemList
    : public QObject
    , private ConversionItem::Listener
{
    Q_OBJECT

public:
    using Item = std::shared_ptr<ConversionItem>;

    explicit ItemList(QObject *parent = nullptr);
    ~ItemList() override;

    const QList<Item> &items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // -1 when no listed item has this id.
    qsizetype rowOf(const QUuid &id) const;
    Item item(const QUuid &id) const;
    bool contains(const Item &item) const;
    qsizetype count(ConversionStatus::Kind kind) const { return m_counts[kind]; }
    // The first item in list order with status `waiting`, or null.
    Item firstWaiting() const;
    // The row of the first item still being analysed; size() when none is.
    qsizetype firstAnalysingRow() const;

    // Appends an item for every file whose path is not listed yet; returns the new items.
    QList<Item> append(const QList<ScannedFile> &files);
    // Removes the listed items with these ids; returns how many went.
    qsizetype remove(const QSet<QUuid> &ids);

    // The path by which two locations of the same file compare equal.
    static QString standardizedPath(const QUrl &url);

Q_SIGNALS:
    void itemsInserted(qsizetype first, qsizetype last);
    // One pair per contiguous range, highest range first, so the rows named stay valid.
    void itemsAboutToBeRemoved(qsizetype first, qsizetype last);
    void itemsRemoved(qsizetype first, qsizetype last);
    // A removal of more ranges than a view can take one by one.
    void itemsAboutToBeReset();
    void itemsReset();
    void itemChanged(qsizetype row, ConversionItem::Fields fields);

private:
    void listedItemChanged(ConversionItem &item, ConversionItem::Fields fields) override;
    void reindex() const;
    void forget(const Item &item);

    QList<Item> m_items;
    // The status kind of each row as last seen, so a change can move the counts.
    QList<ConversionStatus::Kind> m_kinds;
    // Rows from m_staleFrom on moved in a removal and are renumbered at the next lookup.
    mutable QHash<QUuid, qsizetype> m_rows;
    mutable qsizetype m_staleFrom = -1;
    QSet<QString> m_paths;
    std::array<qsizetype, ConversionStatus::cancelled + 1> m_counts{};
    // No row before this one is waiting.
    mutable qsizetype m_waitingFrom = 0;
    // No row before this one is being analysed.
    mutable qsizetype m_analysingFrom = 0;
};
