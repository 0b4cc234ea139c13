/*
 * Draws a clickable link that gives up the middle of its text when space is short. The size hints
 * tell the layout the full and the smallest width, and painting cuts the text to the current
 * width. Hints and cut both reserve iconSpace() and a 4 pixel margin, so a change to one must be
 * made in the others.
 */
#include "ElidedLinkButton.h"

#include <QPainter>

#include <QStyleOptionFocusRect>
#include <cmath>

ElidedLinkButton::ElidedLinkButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

int ElidedLinkButton::iconSpace() const
{
    // A button without an icon starts with its text.
    return icon().isNull() ? 0 : iconSize + iconSpacing;
}

QSize ElidedLinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Rounded up with a pixel to spare: the elided text is measured in fractions of a pixel.
    const int textWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 1;
    // With an icon and text 99.3 pixels wide: 20 + (100 + 1) + 4 = 125.
    return {iconSpace() + textWidth + 4, std::max(iconSize, metrics.height()) + 4};
}

QSize ElidedLinkButton::minimumSizeHint() const
{
    return {iconSpace() + QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")) * 3, sizeHint().height()};
}

QString ElidedLinkButton::shownText() const
{
    // Clamped at 0, as a button narrower than its icon and margins would give a negative width.
    return QFontMetrics(font()).elidedText(text(), Qt::ElideMiddle, std::max(0, width() - iconSpace() - 4));
}

void ElidedLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // These 2 pixels a side are the 4 that the size hints add.
    const QRect area = rect().adjusted(2, 2, -2, -2);
    if (!icon().isNull())
        icon().paint(&painter, QRect(area.left(), area.center().y() - iconSize / 2 + 1, iconSize, iconSize));
    QColor link = palette().color(QPalette::Link);
    if (isDown())
        link = link.darker(130);
    painter.setPen(isEnabled() ? link : palette().color(QPalette::Disabled, QPalette::Text));
    QFont shownFont = font();
    shownFont.setUnderline(underMouse());
    painter.setFont(shownFont);
    painter.drawText(area.adjusted(iconSpace(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
