/*
 * Draws the banners' triangle with StatusBadge::paintWarning in a slightly darkened yellow, and
 * gives the same yellow at 12 % opacity as their background.
 */
#include "WarningSymbol.h"

#include "StatusBadge.h"

#include <QPainter>

WarningSymbol::WarningSymbol(int size, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
}

QColor WarningSymbol::bannerTint()
{
    QColor tint = bannerYellow();
    tint.setAlphaF(0.12);
    return tint;
}

void WarningSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    StatusBadge::paintWarning(painter, QRectF(rect()).adjusted(1, 1, -1, -1), bannerYellow().darker(110));
}
