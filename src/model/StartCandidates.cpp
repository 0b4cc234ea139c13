/*
 * Picks items by status, recorded settings and an optional set of ids, walking the list from the
 * top so that results keep its order. Nothing here changes an item.
 */
#include "model/StartCandidates.h"

#include "model/ItemList.h"
#include "settings/ConversionSettings.h"

namespace StartCandidates {

bool canStart(const ConversionItem &item)
{
    // A failed item without media info, such as one whose analysis gave none, cannot start.
    const ConversionStatus::Kind kind = item.status().kind();
    return item.info()
        && (kind == ConversionStatus::ready || kind == ConversionStatus::failed || kind == ConversionStatus::cancelled);
}

QList<Item> choose(const ItemList &list, const QSet<QUuid> *only, qsizetype limit)
{
    QList<Item> candidates;
    // A null set means no restriction, while an empty one means that nothing is chosen.
    if (only && only->isEmpty())
        return candidates;
    const auto take = [&](const auto &eligible) {
        for (const Item &item : list.items()) {
            if (candidates.size() >= limit)
                return;
            if (eligible(*item) && (!only || only->contains(item->id())))
                candidates.append(item);
        }
    };
    // The second pass runs only if this one took nothing, so converted items are never mixed with
    // startable ones. With a limit of 3 and five startable items, the first three are taken.
    take(canStart);
    // Pressing convert when everything is converted converts everything again (into another
    // format, say).
    if (candidates.isEmpty())
        take([](const ConversionItem &item) { return item.status().is(ConversionStatus::done); });
    return candidates;
}

QList<Item> withConverted(const ItemList &list, const QSet<QUuid> &only)
{
    QList<Item> chosen;
    for (const Item &item : list.items())
        if (only.contains(item->id()) && (canStart(*item) || item->status().is(ConversionStatus::done)))
            chosen.append(item);
    return chosen;
}

QList<Item> outdated(const ItemList &list, const QSet<QUuid> &only, const ConversionSettings &now)
{
    QList<Item> found;
    for (const Item &item : list.items()) {
        // Null when the item has no recorded settings; it is then left out, as there is nothing to
        // compare.
        const ConversionSettings *before = item->convertedWith();
        if (item->status().is(ConversionStatus::done) && only.contains(item->id()) && before
            && !before->makesSameOutputAs(now))
            found.append(item);
    }
    return found;
}

} // namespace StartCandidates
