/*
 * Replaces the stock bar's painting with ProgressTrack, handing it a filled fraction and colours
 * taken from the palette.
 */
#include "BatchProgressBar.h"

#include "ProgressTrack.h"

#include <QPainter>

BatchProgressBar::BatchProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
}

QSize BatchProgressBar::sizeHint() const
{
    return {QProgressBar::sizeHint().width(), trackHeight + 4};
}

QSize BatchProgressBar::minimumSizeHint() const
{
    return {trackHeight * 4, trackHeight + 4};
}

void BatchProgressBar::paintEvent(QPaintEvent *)
{
    const double span = double(maximum()) - double(minimum());
    // Value 250 in a range of 0 to 1000 gives 0.25; an empty range gives 0 instead of dividing by
    // zero.
    const double fraction = span > 0 ? (double(value()) - double(minimum())) / span : 0.0;
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    QColor track = palette().color(group, QPalette::WindowText);
    track.setAlphaF(0.15f);
    // Centred vertically: at height 10 the 6 pixel track starts at y 2.
    const QRectF bounds(0, (height() - trackHeight) / 2.0, width(), trackHeight);
    QPainter painter(this);
    ProgressTrack::paint(painter, bounds, fraction, track, palette().color(group, QPalette::Highlight));
}
