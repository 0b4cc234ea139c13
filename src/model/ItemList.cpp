#include "ItemList.h"

#include <QDir>

#include <algorithm>

namespace {
// Past this many separate ranges a removal is announced as a reset: a view that shifts its
// rows once per range would take seconds over a long list.
constexpr qsizetype kMaxRemovedRanges = 256;

// A "." or ".." segment, a doubled separator or a trailing one, found in one pass: this runs
// for every file of a drop, and most paths are clean already.
bool needsCleaning(QStringView path)
{
    if (path.endsWith(u'/'))
        return true;
    for (qsizetype i = 1; i < path.size(); ++i)
        if (path[i - 1] == u'/' && (path[i] == u'.' || path[i] == u'/'))
            return true;
    return false;
}
} // namespace

ItemList::ItemList(QObject *parent)
    : QObject(parent)
{}

ItemList::~ItemList()
{
    for (const Item &item : std::as_const(m_items))
        item->setListener(nullptr);
}

QString ItemList::standardizedPath(const QUrl &url)
{
    // A name that is not UTF-8 shows as replacement characters, which two different names may
    // share: such a path is compared by its encoded bytes instead.
    QString path = url.toLocalFile();
    if (path.contains(QChar::ReplacementCharacter))
        path = url.path(QUrl::FullyEncoded);
    // Cleaning costs an allocation per file.
    if (needsCleaning(path))
        path = QDir::cleanPath(path);
    // The tracks of an album file are listed apart, each once.
    if (url.hasFragment())
        path += QLatin1Char('#') + url.fragment();
    return path;
}

qsizetype ItemList::rowOf(const QUuid &id) const
{
    if (m_staleFrom >= 0)
        reindex();
    return m_rows.value(id, -1);
}

ItemList::Item ItemList::item(const QUuid &id) const
{
    const qsizetype row = rowOf(id);
    return row < 0 ? nullptr : m_items.at(row);
}

bool ItemList::contains(const Item &item) const
{
    if (!item)
        return false;
    const qsizetype row = rowOf(item->id());
    return row >= 0 && m_items.at(row) == item;
}

ItemList::Item ItemList::firstWaiting() const
{
    if (m_counts[ConversionStatus::waiting] == 0)
        return nullptr;
    while (m_waitingFrom < m_kinds.size() && m_kinds.at(m_waitingFrom) != ConversionStatus::waiting)
        ++m_waitingFrom;
    return m_waitingFrom < m_items.size() ? m_items.at(m_waitingFrom) : nullptr;
}

qsizetype ItemList::firstAnalysingRow() const
{
    if (m_counts[ConversionStatus::probing] == 0)
        return m_items.size();
    while (m_analysingFrom < m_kinds.size() && m_kinds.at(m_analysingFrom) != ConversionStatus::probing)
        ++m_analysingFrom;
    return m_analysingFrom;
}

QList<ItemList::Item> ItemList::append(const QList<ScannedFile> &files)
{
    QList<Item> added;
    added.reserve(files.size());
    const qsizetype first = m_items.size();
    m_items.reserve(first + files.size());
    m_kinds.reserve(first + files.size());
    m_rows.reserve(first + files.size());
    m_paths.reserve(first + files.size());
    for (const ScannedFile &file : files) {
        // One lookup for both the test and the insertion: the set grows only for a new path.
        const qsizetype listedPaths = m_paths.size();
        m_paths.insert(standardizedPath(file.url));
        if (m_paths.size() == listedPaths)
            continue;
        auto item = std::make_shared<ConversionItem>(file.url, file.baseFolder);
        item->setCueTrack(file.cueTrack);
        item->setListener(this);
        m_rows.insert(item->id(), m_items.size());
        m_kinds.append(item->status().kind());
        ++m_counts[item->status().kind()];
        m_items.append(item);
        added.append(std::move(item));
    }
    if (!added.isEmpty())
        Q_EMIT itemsInserted(first, m_items.size() - 1);
    return added;
}

void ItemList::forget(const Item &item)
{
    item->setListener(nullptr);
    m_rows.remove(item->id());
    m_paths.remove(standardizedPath(item->url()));
}

qsizetype ItemList::remove(const QSet<QUuid> &ids)
{
    QList<qsizetype> rows;
    rows.reserve(ids.size());
    for (const QUuid &id : ids)
        if (const qsizetype row = rowOf(id); row >= 0)
            rows.append(row);
    if (rows.isEmpty())
        return 0;
    std::sort(rows.begin(), rows.end());

    // Contiguous ranges, highest first.
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype i = rows.size() - 1; i >= 0;) {
        const qsizetype last = rows.at(i);
        qsizetype first = last;
        while (i > 0 && rows.at(i - 1) == first - 1)
            first = rows.at(--i);
        --i;
        ranges.append({first, last});
    }

    const bool asReset = ranges.size() > kMaxRemovedRanges;
    if (asReset)
        Q_EMIT itemsAboutToBeReset();
    for (const auto &[first, last] : std::as_const(ranges)) {
        if (!asReset)
            Q_EMIT itemsAboutToBeRemoved(first, last);
        for (qsizetype row = first; row <= last; ++row) {
            --m_counts[m_kinds.at(row)];
            forget(m_items.at(row));
        }
        m_items.remove(first, last - first + 1);
        m_kinds.remove(first, last - first + 1);
        m_staleFrom = first;
        if (!asReset)
            Q_EMIT itemsRemoved(first, last);
    }
    if (asReset)
        Q_EMIT itemsReset();
    m_waitingFrom = 0;
    m_analysingFrom = 0;
    return rows.size();
}

void ItemList::reindex() const
{
    for (qsizetype i = m_staleFrom; i < m_items.size(); ++i)
        m_rows[m_items.at(i)->id()] = i;
    m_staleFrom = -1;
}

void ItemList::listedItemChanged(ConversionItem &item, ConversionItem::Fields fields)
{
    const qsizetype row = rowOf(item.id());
    if (row < 0)
        return;
    if (fields.testFlag(ConversionItem::Field::status)) {
        const ConversionStatus::Kind kind = item.status().kind();
        --m_counts[m_kinds.at(row)];
        ++m_counts[kind];
        m_kinds[row] = kind;
        if (kind == ConversionStatus::waiting)
            m_waitingFrom = std::min(m_waitingFrom, row);
        else if (kind == ConversionStatus::probing)
            m_analysingFrom = std::min(m_analysingFrom, row);
    }
    Q_EMIT itemChanged(row, fields);
}
