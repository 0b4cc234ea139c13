/*
 * Presents the AppModel's items to Qt's views. The AppModel's range signals become begin/end
 * pairs, with m_rowCount moved between the two halves so that the views' count and the
 * announcements agree. Changes of single items take a slower path: noteChange gathers them by id
 * in m_pending, and the frame coalescer's due signal leads to sendChanges. data() answers each
 * role from the item's present state, mostly through the static text helpers, which views and
 * tests of a single item can call without a model.
 */
#include "FileListModel.h"

#include "StatusBadge.h"

#include "settings/Preferences.h"

#include "media/MediaSummary.h"

#include <cmath>

using Field = ConversionItem::Field;

FileListModel::FileListModel(AppModel &model, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
    , m_rowCount(int(model.items().size()))
{
    // The rows that cannot become the chosen format change with it.
    connect(&m_model.preferences(), &Preferences::formatChanged, this, [this] {
        // An empty list has no last row: index(-1) would be invalid, so nothing is sent.
        if (m_rowCount > 0)
            Q_EMIT dataChanged(index(0), index(m_rowCount - 1),
                               {DetailRole, CannotConvertRole, Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole});
    });
    // The items are already in the AppModel here, but m_rowCount still holds the old count, as
    // beginInsertRows needs. Both ends are inclusive: first 3 and last 5 add 3 rows.
    connect(&m_model, &AppModel::itemsInserted, this, [this](qsizetype first, qsizetype last) {
        beginInsertRows({}, int(first), int(last));
        m_rowCount += int(last - first + 1);
        endInsertRows();
    });
    // A removal takes two signals: this one while the rows still exist, so that selections and
    // persistent indexes can be adjusted, and itemsRemoved to close it. They have to come as a
    // pair.
    connect(&m_model, &AppModel::itemsAboutToBeRemoved, this,
            [this](qsizetype first, qsizetype last) { beginRemoveRows({}, int(first), int(last)); });
    // The count falls before endRemoveRows, because views ask for rowCount as soon as that call
    // tells them.
    connect(&m_model, &AppModel::itemsRemoved, this, [this](qsizetype first, qsizetype last) {
        m_rowCount -= int(last - first + 1);
        endRemoveRows();
    });
    // Removals of very many ranges arrive as a reset: the list is read again.
    connect(&m_model, &AppModel::itemsAboutToBeReset, this, [this] { beginResetModel(); });
    // After a reset the count is taken afresh from the list, as there is no range to add or
    // subtract.
    connect(&m_model, &AppModel::itemsReset, this, [this] {
        m_rowCount = int(m_model.items().size());
        endResetModel();
    });
    connect(&m_model, &AppModel::itemChanged, this, &FileListModel::noteChange);
    // Rows waiting for analysis read differently with and without tools.
    connect(&m_model, &AppModel::toolsChanged, this, [this] {
        if (m_rowCount > 0)
            Q_EMIT dataChanged(index(0), index(m_rowCount - 1), {DetailRole, AnalysingRole, StatusRole});
    });
    connect(&m_frame, &FrameCoalescer::due, this, &FileListModel::sendChanges);
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : m_rowCount;
}

ConversionItem *FileListModel::itemAt(int row) const
{
    // The limit is the count announced to the views, not the size of the AppModel's list, which
    // may differ until the matching signal arrives. The pointer returned stays owned by the list.
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    return m_model.items().at(row).get();
}

ConversionItem *FileListModel::item(const QModelIndex &index)
{
    // Asks through ItemRole instead of casting the index's model, so it needs no FileListModel
    // instance. An invalid index gives null.
    return index.isValid() ? index.data(ItemRole).value<ConversionItem *>() : nullptr;
}

QModelIndex FileListModel::indexOf(const QUuid &id) const
{
    // A row the AppModel knows but the views have not been told of yet gives an invalid index, as
    // does an id that is not found.
    const qsizetype row = m_model.rowOf(id);
    return row >= 0 && row < m_rowCount ? index(int(row)) : QModelIndex();
}

bool FileListModel::toolsMissing() const
{
    return !m_model.tools().has_value();
}

QString FileListModel::detail(const ConversionItem &item, bool toolsMissing)
{
    // Only finished and failed items have lines of their own. Every other status shows the media
    // summary once the analysis has delivered one, and until then what the item is waiting for.
    switch (item.status().kind()) {
    case ConversionStatus::done:
        if (item.status().isAlreadyConverted())
            return item.outputURL() ? tr("Already converted → %1").arg(oneLineName(item.outputURL()->fileName()))
                                    : tr("Already converted");
        // Without an output file there is nothing to name: the line stays empty and the delegate
        // draws none.
        if (!item.outputURL())
            return {};
        // The loudness measured for ReplayGain follows the output's name.
        if (const std::optional<Loudness> loudness = item.loudness())
            return tr("→ %1 · %2").arg(oneLineName(item.outputURL()->fileName()), loudness->description());
        return tr("→ %1").arg(oneLineName(item.outputURL()->fileName()));
    case ConversionStatus::failed: return item.status().message();
    default:
        if (item.info())
            return summary(*item.info());
        return toolsMissing ? tr("Waiting for ffmpeg: see the notice above the list") : tr("Analyzing…");
    }
}

QString FileListModel::spokenName(const ConversionItem &item, bool toolsMissing)
{
    const QString name = rowName(item);
    switch (item.status().kind()) {
    case ConversionStatus::probing:
        return toolsMissing ? tr("%1, waiting for ffmpeg").arg(name) : tr("%1, analyzing").arg(name);
    // Heard with the word the badge shows.
    case ConversionStatus::ready:
    case ConversionStatus::waiting:
    case ConversionStatus::cancelled: return tr("%1, %2").arg(name, StatusBadge::word(item.status().kind()));
    case ConversionStatus::converting:
        // Rounded down, so 100 is not spoken early: a progress of 0.996 is heard as 99 percent.
        return tr("%1, converting, %2 percent").arg(name).arg(int(std::floor(item.progress() * 100)));
    case ConversionStatus::done:
        return item.outputURL() ? tr("%1, converted to %2").arg(name, oneLineName(item.outputURL()->fileName()))
                                : tr("%1, converted").arg(name);
    case ConversionStatus::failed: return tr("%1, failed: %2").arg(name, item.status().message());
    }
    // The switch has no default, so a compiler can warn when a new kind is left out. A value
    // outside the listed kinds falls through to the bare name.
    return name;
}

QString FileListModel::cannotConvert(const ConversionItem &item, const OutputFormat &format)
{
    const MediaInfo *info = item.info();
    // Before the analysis nothing is known of the streams, so no reason is given. Empty therefore
    // means "no objection", not "checked and suitable".
    if (!info)
        return {};
    if (format.isVideo() && !info->video)
        return tr("No video for %1").arg(format.displayName());
    if (!format.isVideo() && !info->audio)
        return tr("No sound for %1").arg(format.displayName());
    return {};
}

// A null `only` sets no limit, while an empty set lets nothing through. The test is the item's own
// suits(), not the texts of cannotConvert.
QSet<QUuid> FileListModel::convertible(const AppModel &model, const QSet<QUuid> *only)
{
    const OutputFormat format = model.preferences().format();
    QSet<QUuid> ids;
    for (const auto &item : model.items())
        if (item->suits(format) && (!only || only->contains(item->id())))
            ids.insert(item->id());
    return ids;
}

QString FileListModel::cannotConvertShort(const ConversionItem &item, const OutputFormat &format)
{
    // The conditions have to stay the same as in cannotConvert: the badge shows this text and the
    // detail line the other, and they would contradict each other in one row.
    const MediaInfo *info = item.info();
    if (!info)
        return {};
    if (format.isVideo() && !info->video)
        return tr("No video");
    if (!format.isVideo() && !info->audio)
        return tr("No sound");
    return {};
}

QString FileListModel::oneLineName(const QString &name)
{
    QString line = name;
    for (QChar &character : line) {
        const char16_t code = character.unicode();
        // Line breaks are tested first, or the next branch would turn a line feed into its control
        // picture. Each character is replaced by exactly one, so the length stays the same and a
        // CR LF pair shows as two signs.
        if (code == u'\n' || code == u'\r' || code == 0x2028 || code == 0x2029)
            character = QChar(0x23CE);
        else if (code < 0x20)
            character = QChar(0x2400 + code);
        else if (code == 0x7F)
            character = QChar(0x2421);
    }
    return line;
}

QString FileListModel::rowName(const ConversionItem &item)
{
    const QString file = oneLineName(item.url().fileName());
    const std::optional<CueTrackRef> &track = item.cueTrack();
    if (!track)
        return file;
    // The track's number and title tell the rows of one album apart: they come first, so that
    // the album's name, the same on every row, is what a narrow window cuts (it is in the detail
    // line too).
    const QString title = oneLineName(track->sheet->tracks.at(track->track).title);
    // Padded with zeros to two digits: 3 gives "03", 12 stays "12", and 100 keeps its three
    // digits.
    const QString number = QStringLiteral("%1").arg(track->number(), 2, 10, QLatin1Char('0'));
    // All parts go in through one arg call, so a title that itself contains "%3" is shown as it is
    // and not filled with the file name.
    return title.isEmpty() ? QStringLiteral("%1 \u00b7 %2").arg(number, file)
                           : QStringLiteral("%1 %2 \u00b7 %3").arg(number, title, file);
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    // A child index or a row out of range has no item, and each role then answers with an invalid
    // QVariant.
    const ConversionItem *item = index.parent().isValid() ? nullptr : itemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole: return rowName(*item);
    case Qt::ToolTipRole:
        if (item->status().is(ConversionStatus::failed))
            return tr("%1\nClick the warning sign, double-click or press Enter for the details.")
                .arg(item->status().message());
        // Once converted, the row points to the result; before that, or without an output file, to
        // the source.
        if (item->status().is(ConversionStatus::done) && item->outputURL())
            return item->outputURL()->toLocalFile();
        return item->url().toLocalFile();
    case Qt::AccessibleTextRole: {
        // The badge's word is heard as shown: a flagged file is not "ready".
        const QString flag = data(index, CannotConvertRole).toString();
        return flag.isEmpty() ? spokenName(*item, toolsMissing()) : tr("%1, %2").arg(rowName(*item), flag);
    }
    case CannotConvertRole: {
        // Only rows still to be converted are flagged. A running, finished, failed or cancelled
        // row keeps its own word, whichever format is chosen afterwards.
        const ConversionStatus::Kind kind = item->status().kind();
        if (kind != ConversionStatus::ready && kind != ConversionStatus::waiting)
            return QString();
        return cannotConvertShort(*item, m_model.preferences().format());
    }
    case Qt::AccessibleDescriptionRole: return detail(*item, toolsMissing());
    // The item is held as const here, but the role hands out a plain pointer, which is the type
    // that item() asks the QVariant for.
    case ItemRole: return QVariant::fromValue(const_cast<ConversionItem *>(item));
    case IdRole: return item->id();
    case StatusRole: return int(item->status().kind());
    case DetailRole: {
        // A file the chosen format cannot be made from says so before Convert is pressed.
        const QString detailText = detail(*item, toolsMissing());
        // The same two kinds as in CannotConvertRole, so the long reason and the badge's flag
        // appear and vanish together.
        const ConversionStatus::Kind kind = item->status().kind();
        if (kind != ConversionStatus::ready && kind != ConversionStatus::waiting)
            return detailText;
        const QString reason = cannotConvert(*item, m_model.preferences().format());
        return reason.isEmpty() ? detailText : tr("%1 \u00b7 %2").arg(reason, detailText);
    }
    case AnalysingRole: return item->status().is(ConversionStatus::probing) && !toolsMissing();
    case ProgressRole: return item->progress();
    // An invalid QVariant keeps "unknown" apart from a real 0; the same goes for the output size.
    case SpeedRole: return item->speed() ? QVariant(*item->speed()) : QVariant();
    case OutputSizeRole: return item->outputSize() ? QVariant(*item->outputSize()) : QVariant();
    default: return {};
    }
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ItemRole, "item");
    names.insert(IdRole, "id");
    names.insert(StatusRole, "status");
    names.insert(DetailRole, "detail");
    names.insert(ProgressRole, "progress");
    names.insert(SpeedRole, "speed");
    names.insert(OutputSizeRole, "outputSize");
    names.insert(AnalysingRole, "analysing");
    return names;
}

// Translates changed fields into roles, so that views can skip work: progress alone gives
// AccessibleTextRole and ProgressRole, and without StatusRole the list view leaves its spinner
// timer alone. Fields that match no test give an empty list, which receivers of dataChanged read
// as "any role may have changed".
QList<int> FileListModel::rolesFor(ConversionItem::Fields fields)
{
    QList<int> roles;
    if (fields.testAnyFlags(Field::info | Field::status | Field::outputURL))
        roles << Qt::DecorationRole << DetailRole;
    if (fields.testAnyFlags(Field::status | Field::outputURL))
        roles << Qt::ToolTipRole << Qt::AccessibleDescriptionRole;
    if (fields.testAnyFlags(Field::status | Field::outputURL | Field::progress))
        roles << Qt::AccessibleTextRole;
    if (fields.testFlag(Field::status))
        roles << StatusRole << AnalysingRole;
    if (fields.testFlag(Field::progress))
        roles << ProgressRole;
    if (fields.testFlag(Field::speed))
        roles << SpeedRole;
    if (fields.testFlag(Field::outputSize))
        roles << OutputSizeRole;
    return roles;
}

void FileListModel::noteChange(qsizetype row, ConversionItem::Fields fields)
{
    // Changes of rows not announced to the views are dropped; a view reads the current data when
    // the row is inserted.
    if (row < 0 || row >= m_rowCount)
        return;
    // Kept by id, since row numbers may shift before the frame ends. Flags add up: a progress and
    // a speed change in one frame become one signal with the roles of both.
    m_pending[m_model.items().at(row)->id()] |= fields;
    m_frame.request();
}

void FileListModel::flushChanges()
{
    m_frame.flush();
}

void FileListModel::sendChanges()
{
    // The hash is emptied before anything is emitted: a slot that causes another change then
    // writes to a fresh m_pending instead of the one being walked through.
    const QHash<QUuid, ConversionItem::Fields> pending = std::exchange(m_pending, {});
    for (auto change = pending.cbegin(); change != pending.cend(); ++change) {
        // Rows are looked up now: items may have moved up, or left, since the change.
        const QModelIndex changed = indexOf(change.key());
        if (changed.isValid())
            Q_EMIT dataChanged(changed, changed, rolesFor(change.value()));
    }
}
