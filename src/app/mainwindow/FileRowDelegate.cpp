/*
 * Paints a row of the file list and handles clicks and tooltips on its badge. paint() places the
 * icon at the left, the badge at the right and the texts in what remains, reading the texts by
 * role from the model and the rest from the item. The hit tests work out the badge's rectangle
 * again from the row's, so their geometry has to match what paint() draws. Fonts and metrics come
 * from one cached set, and the spinner's phase is state shared by all rows.
 */
#include "FileRowDelegate.h"

#include "AppColors.h"
#include "AppIcons.h"
#include "FileListModel.h"
#include "ProgressTrack.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Derived from the text colour by opacity, so it follows the palette; selected rows get more of it
// to stay readable on the highlight.
QColor secondaryColour(const QStyleOptionViewItem &option, bool selected)
{
    QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    colour.setAlphaF(selected ? 0.8 : 0.6);
    return colour;
}

} // namespace

FileRowDelegate::FileRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

QString FileRowDelegate::shownName(const ConversionItem &item, const QString &name, const QFontMetrics &metrics,
                                   int width)
{
    // A track's number and title stand first, so its end is cut. Other names are cut in the
    // middle, which keeps the start and the file extension.
    return metrics.elidedText(name, item.cueTrack() ? Qt::ElideRight : Qt::ElideMiddle, width);
}

QFont FileRowDelegate::detailFont(const QFont &base)
{
    // Scales the point size: 10 points become 8.5. The base font needs a size in points, since
    // pointSizeF is -1 for one set in pixels.
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

QFont FileRowDelegate::badgeFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.93);
    return font;
}

// Members are initialised in the order the class declares them, not the order written here: the
// three fonts have to be declared before the metrics made from them.
FileRowDelegate::Fonts::Fonts(const QFont &base)
    : name(base)
    , detail(detailFont(base))
    , badge(badgeFont(base))
    , nameMetrics(name)
    , detailMetrics(detail)
    , badgeMetrics(badge)
{}

const FileRowDelegate::Fonts &FileRowDelegate::fonts(const QFont &base) const
{
    // One set is kept, for the last font asked for. Another font replaces it, which ends the life
    // of references returned earlier, so don't hold one across a call with a different font.
    if (!m_fonts || m_fonts->name != base)
        m_fonts.emplace(base);
    return *m_fonts;
}

QSize FileRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const Fonts &set = fonts(option.font);
    // Room for the progress bar is always included, so a row keeps its height when its conversion
    // starts; the view relies on uniform heights.
    const int height = verticalMargin + set.nameMetrics.height() + lineSpacing + set.detailMetrics.height()
        + lineSpacing + progressBarHeight + verticalMargin;
    return {400, height};
}

QRect FileRowDelegate::badgeRect(const QRect &rowRect, const ConversionItem &item, const QFont &font) const
{
    // Measured without the flag that paint() passes. CannotConvertRole is empty for analysing,
    // failed and finished rows, so there the flag adds nothing to the painted width.
    const int width = StatusBadge::width(item, fonts(font).badgeMetrics);
    // QRect's right() is the last pixel inside, hence the + 1: for a row from 0 with width 500 it
    // is 499, and a badge of 80 with a margin of 10 starts at 410.
    return QRect(rowRect.right() + 1 - horizontalMargin - width, rowRect.top(), width, rowRect.height());
}

QRect FileRowDelegate::revealButtonRect(const QRect &rowRect, const ConversionItem &item, const QFont &font) const
{
    return StatusBadge::revealButtonRect(badgeRect(rowRect, item, font), item);
}

void FileRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ConversionItem *item = FileListModel::item(index);
    if (!item)
        return;

    // The style draws only the panel behind the row; name and icon are painted below, so the copy
    // carries neither.
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.icon = {};
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    // The keyboard's row is outlined, selected or not, so the keyboard alone can tell where it is.
    if ((option.state & QStyle::State_HasFocus) && widget && widget->hasFocus()) {
        // The pen and the antialiasing hint must not leak into the drawing that follows. The pen
        // is 2 wide and centred on a path inset by 2, so the ring ends 1 inside the row and is not
        // cut off.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor ring = option.palette.color(QPalette::Highlight);
        // On a selected row the highlight colour is the background, and a ring in it would not be
        // seen.
        if (selected)
            ring = option.palette.color(QPalette::HighlightedText);
        painter->setPen(QPen(ring, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -2), 4, 4);
        painter->restore();
    }
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary = secondaryColour(option, selected);
    const QRect row = option.rect;
    const ConversionStatus::Kind status = item->status().kind();

    // Kind icon, centred in its frame.
    const bool video = item->info() && item->info()->video.has_value();
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A file without media info yet shows the audio icon. The pixmap is made for the device's
    // pixel ratio, so it stays sharp on scaled screens.
    const QPixmap icon = AppIcons::tinted(video ? AppIcons::video() : AppIcons::audio(), iconSize, ratio, secondary);
    const QRect iconFrame(row.left() + horizontalMargin, row.top(), iconFrameWidth, row.height());
    // center() rounds down, hence the + 1: in a frame 24 wide from 0 it is 11, and an icon of 16
    // starts at 11 - 8 + 1 = 4, leaving 4 on both sides.
    painter->drawPixmap(
        QRect(iconFrame.center().x() - iconSize / 2 + 1, iconFrame.center().y() - iconSize / 2 + 1, iconSize, iconSize),
        icon);

    // Badge at the right edge.
    const Fonts &set = fonts(option.font);
    // Read before the badge is measured, because the flag can change its width and so the room
    // left for the texts.
    const QString flag = index.data(FileListModel::CannotConvertRole).toString();
    const int badgeWidth = StatusBadge::width(*item, set.badgeMetrics, flag);
    const QRect badge(row.right() + 1 - horizontalMargin - badgeWidth, row.top(), badgeWidth, row.height());
    StatusBadge::paint(*painter, badge, *item,
                       {set.badge, set.badgeMetrics, text, secondary, m_spinnerPhase,
                        index.data(FileListModel::AnalysingRole).toBool(), flag});

    // Name, detail and progress bar between the icon and the badge.
    const QFont &detailText = set.detail;
    const QFontMetrics &nameMetrics = set.nameMetrics;
    const QFontMetrics &detailMetrics = set.detailMetrics;
    const int left = iconFrame.right() + 1 + spacing;
    // A window too narrow for icon and badge would give a negative width; it is held at 0.
    const int textWidth = std::max(0, badge.left() - minimumGap - left);
    const bool converting = status == ConversionStatus::converting;
    // The bar counts only while converting, so name and detail are centred alone at other times
    // and move up a little when the bar appears.
    const int stackHeight = nameMetrics.height() + lineSpacing + detailMetrics.height()
        + (converting ? lineSpacing + progressBarHeight : 0);
    int y = row.top() + (row.height() - stackHeight) / 2;

    painter->setFont(option.font);
    painter->setPen(text);
    painter->drawText(QRect(left, y, textWidth, nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      shownName(*item, index.data(Qt::DisplayRole).toString(), nameMetrics, textWidth));
    y += nameMetrics.height() + lineSpacing;

    const QString detail = index.data(FileListModel::DetailRole).toString();
    if (!detail.isEmpty()) {
        painter->setFont(detailText);
        // The failure colour gives way on a selected row to the secondary one, which is made to be
        // read on the highlight.
        painter->setPen(status == ConversionStatus::failed && !selected ? AppColors::failure() : secondary);
        painter->drawText(QRect(left, y, textWidth, detailMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                          detailMetrics.elidedText(detail, Qt::ElideRight, textWidth));
    }
    // Moves on even when no detail was drawn, so the bar's place does not depend on the text.
    y += detailMetrics.height() + lineSpacing;

    if (converting) {
        QColor trackColour = secondary;
        trackColour.setAlphaF(0.2f);
        // The filled part takes the text colour on a selected row, where the highlight colour
        // would merge with the background.
        ProgressTrack::paint(*painter, QRectF(left, y, textWidth, progressBarHeight), item->progress(), trackColour,
                             selected ? text : option.palette.color(QPalette::Highlight));
    }
}

bool FileRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // Acts on release, not on press. Returning true marks the event as handled and keeps it from
    // the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const ConversionItem *item = FileListModel::item(index);
        if (item && mouse->button() == Qt::LeftButton
            && revealButtonRect(option.rect, *item, option.font).contains(mouse->position().toPoint())) {
            Q_EMIT revealRequested(index);
            return true;
        }
        // Tested after the reveal button, and only for failed rows: a click on any other badge
        // goes on to the base class.
        if (item && mouse->button() == Qt::LeftButton && item->status().is(ConversionStatus::failed)
            && badgeRect(option.rect, *item, option.font).contains(mouse->position().toPoint())) {
            Q_EMIT failureBadgeClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool FileRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    const ConversionItem *item = FileListModel::item(index);
    // Only the reveal button has a tip of its own. Elsewhere the base class shows the model's
    // ToolTipRole: the failure's message or the file's path.
    if (event->type() == QEvent::ToolTip && item
        && revealButtonRect(option.rect, *item, option.font).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), tr("Show in File Manager"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
