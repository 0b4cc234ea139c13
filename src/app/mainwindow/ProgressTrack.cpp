#include "ProgressTrack.h"

#include <QPainter>

#include <algorithm>

namespace ProgressTrack {

void paint(QPainter &painter, const QRectF &bounds, double fraction, const QColor &track, const QColor &fill)
{
    const double radius = bounds.height() / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(bounds, radius, radius);
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction > 0) {
        QRectF filled = bounds;
        // Never narrower than it is high, so a small fraction still shows as a round dot.
        filled.setWidth(std::max(bounds.height(), bounds.width() * fraction));
        painter.setBrush(fill);
        painter.drawRoundedRect(filled, radius, radius);
    }
    painter.restore();
}

} // namespace ProgressTrack
