#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The slim rounded progress bar of the file rows and the batch: a tinted track and a filled part
// from its left end. Solid antialiased fills only: the style's gradient bars are filled in
// parallel on the GUI thread pool, and with every core busy encoding the window would wait for
// those threads on each frame.
namespace ProgressTrack {

// `track`'s colour is used as given; pass it with the transparency it should have.
void paint(QPainter &painter, const QRectF &bounds, double fraction, const QColor &track, const QColor &fill);

} // namespace ProgressTrack
