#pragma once

#include "model/ConversionItem.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <memory>

class ItemList;
struct ConversionSettings;

// Which items of the list a start takes: those that can start (analysed, and ready, failed or
// stopped), else the converted ones again; and which converted items the settings of now would
// make otherwise.
namespace StartCandidates {

using Item = std::shared_ptr<ConversionItem>;

bool canStart(const ConversionItem &item);
// Those of `only` (every item when null) that can start, else the converted ones among them
// again; at most `limit`, in list order.
QList<Item> choose(const ItemList &list, const QSet<QUuid> *only, qsizetype limit);
// The items of `only` that can start and the converted ones among them, in list order.
QList<Item> withConverted(const ItemList &list, const QSet<QUuid> &only);
// The converted items among `only` that `now` would make otherwise, in list order.
QList<Item> outdated(const ItemList &list, const QSet<QUuid> &only, const ConversionSettings &now);

} // namespace StartCandidates
