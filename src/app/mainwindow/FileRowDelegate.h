#pragma once

#include "StatusBadge.h"

#include <QStyledItemDelegate>

#include <optional>

class ConversionItem;

// Paints one file row: the kind icon, the name truncated in the middle, the detail line, a
// progress bar while converting, and the status badge at the right. Every row has the same
// height (room for the progress bar is kept), so the list can lay out huge lists at once.
class FileRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int verticalMargin = 5;
    static constexpr int horizontalMargin = 10;
    static constexpr int iconFrameWidth = 30;
    static constexpr int iconSize = 22;
    static constexpr int spacing = 12;
    static constexpr int lineSpacing = 3;
    static constexpr int progressBarHeight = 5;
    static constexpr int minimumGap = 16;

    explicit FileRowDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the badge and its reveal button sit in a row drawn in `rowRect` with `font`.
    QRect badgeRect(const QRect &rowRect, const ConversionItem &item, const QFont &font) const;
    QRect revealButtonRect(const QRect &rowRect, const ConversionItem &item, const QFont &font) const;

    void setSpinnerPhase(double phase) { m_spinnerPhase = phase; }

    static QFont detailFont(const QFont &base);
    static QFont badgeFont(const QFont &base);
    // `name` as the row shows it in `width`: a file's keeps its start and its extension, a
    // track's its number and title, losing the album's name (the same on each of its rows) first.
    static QString shownName(const ConversionItem &item, const QString &name, const QFontMetrics &metrics, int width);

Q_SIGNALS:
    void revealRequested(const QModelIndex &index);
    // A click on a failed row's warning sign.
    void failureBadgeClicked(const QModelIndex &index);

private:
    // The three fonts of a row and their metrics, made once per base font: building fonts and
    // metrics for every row painted costs more than the painting.
    struct Fonts
    {
        explicit Fonts(const QFont &base);
        QFont name;
        QFont detail;
        QFont badge;
        QFontMetrics nameMetrics;
        QFontMetrics detailMetrics;
        QFontMetrics badgeMetrics;
    };
    const Fonts &fonts(const QFont &base) const;

    double m_spinnerPhase = 0;
    mutable std::optional<Fonts> m_fonts;
};
