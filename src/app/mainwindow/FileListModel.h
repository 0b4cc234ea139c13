#pragma once

#include "FrameCoalescer.h"
#include "model/AppModel.h"
#include "model/ConversionItem.h"

#include "settings/OutputFormat.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QUuid>

// The items of the AppModel as a list model, one row per item in list order. A thin adapter:
// inserts and removals follow the model's range signals as they come (a removal of very many
// ranges is a reset), and changes of items are gathered and sent as one dataChanged per changed
// row once per display frame.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        ItemRole = Qt::UserRole + 1, // ConversionItem *, valid while the row exists
        IdRole, // QUuid
        StatusRole, // ConversionStatus::Kind as int
        DetailRole, // the detail line's text
        ProgressRole, // double, 0..1
        SpeedRole, // double, absent when unknown
        OutputSizeRole, // qint64, absent when unknown
        AnalysingRole, // bool: being analysed, so its spinner turns
        CannotConvertRole, // why, in short, a file to convert cannot become the chosen format; empty when it can
    };

    explicit FileListModel(AppModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    ConversionItem *itemAt(int row) const;
    static ConversionItem *item(const QModelIndex &index);
    QModelIndex indexOf(const QUuid &id) const;

    // The detail line under the file name, chosen by the status. An item that waits for its
    // analysis while no tools are found says so instead of seeming busy.
    static QString detail(const ConversionItem &item, bool toolsMissing = false);
    // A file name as one line: a line break (a name may hold one) shows as ⏎, other control
    // characters as their visible pictures, so nothing is drawn over the line below.
    static QString oneLineName(const QString &name);
    // Why an analysed file cannot become `format` ("No video for MP4"); empty when it can.
    static QString cannotConvert(const ConversionItem &item, const OutputFormat &format);
    // The listed files (of `only`, if given) that the chosen format can be made from.
    static QSet<QUuid> convertible(const AppModel &model, const QSet<QUuid> *only = nullptr);
    // The same in short, for the badge ("No video"); empty when it can.
    static QString cannotConvertShort(const ConversionItem &item, const OutputFormat &format);
    // The row's name on one line: the file's, and for a track of an album file, the track's
    // number and title from the cue sheet before it ("03 Intro · Album.flac").
    static QString rowName(const ConversionItem &item);
    // What a screen reader says for the row: the file, its status, progress and result.
    static QString spokenName(const ConversionItem &item, bool toolsMissing = false);
    // No ffmpeg was found: nothing can be analysed until the banner's advice is followed.
    bool toolsMissing() const;
    // The roles whose data depends on `fields`.
    static QList<int> rolesFor(ConversionItem::Fields fields);

    // Sends the changes gathered so far now instead of at the end of the frame.
    void flushChanges();

private:
    void noteChange(qsizetype row, ConversionItem::Fields fields);
    void sendChanges();

    AppModel &m_model;
    // Rows as the views know them; the AppModel's list runs ahead of it between its change and
    // the signal that announces it.
    int m_rowCount = 0;
    QHash<QUuid, ConversionItem::Fields> m_pending;
    FrameCoalescer m_frame;
};
