/*
 * Measures and paints the badge at the end of a row. `width` and `paint` each choose by the item's
 * status and use the same texts and sizes, so a change to what one of them counts or draws must be
 * made in the other too, or the badge no longer fits its space. Painting starts at the right edge
 * and works leftwards. Nothing is kept between calls: the item, the look and the rectangle bring
 * all the state.
 */
#include "StatusBadge.h"

#include "AppIcons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

const QColor successGreen(0x26, 0xa2, 0x69);

// `value` with `digits` fraction digits in the locale's notation, trailing zeros dropped.
QString trimmedNumber(double value, int digits, const QLocale &locale)
{
    // The number is rounded to its full digits first and only then cut, so trimming never changes
    // the value: with two digits 4.2 becomes "4.20" and then "4.2".
    QString text = locale.toString(value, 'f', digits);
    // Without fraction digits the zeros at the end belong to the number itself, as in "120", and
    // must stay.
    if (digits == 0)
        return text;
    const QString point = locale.decimalPoint();
    const qsizetype pointAt = text.lastIndexOf(point);
    if (pointAt < 0)
        return text;
    qsizetype end = text.size();
    // Zeros are compared in the locale's own digits, and the loop stops at the decimal point, so
    // it cannot reach the whole part.
    while (end > pointAt + point.size() && text.at(end - 1) == locale.zeroDigit().at(0))
        --end;
    // Nothing is left of the fraction, so the point goes as well: "1.00" ends as "1".
    if (end == pointAt + point.size())
        end = pointAt;
    return text.left(end);
}

// Only a file still to convert shows why it cannot; a finished one shows how it ended.
bool showsFlag(const ConversionItem &item)
{
    // Asked by both `width` and `paint`, so that the space measured and the text drawn agree on
    // whether the flag replaces the word.
    return item.status().is(ConversionStatus::ready) || item.status().is(ConversionStatus::waiting);
}

} // namespace

QString StatusBadge::progressText(double progress, std::optional<double> speed, const QLocale &locale)
{
    // Rounded to the nearest whole percent, so 0.424 reads 42 and 0.997 already reads 100 before
    // the conversion is over. An absent, zero or negative speed leaves the percentage alone.
    QString text = QString::number(std::lround(progress * 100)) + QStringLiteral(" %");
    if (speed && *speed > 0)
        text += QStringLiteral("  \u00b7  ") + locale.toString(*speed, 'f', *speed < 10 ? 1 : 0) + QChar(0x00d7);
    return text;
}

QString StatusBadge::byteCount(qint64 bytes, const QLocale &locale)
{
    if (bytes == 0)
        return tr("Zero KB");
    const QString sign = bytes < 0 ? locale.negativeSign() : QString();
    // Made a double before the sign is dropped, because the lowest qint64 has no positive
    // counterpart. Working on the magnitude also makes negative counts round and change units just
    // like positive ones.
    const double magnitude = std::abs(double(bytes));
    if (magnitude < 1000)
        return sign + tr("%n bytes", nullptr, int(magnitude));

    struct Unit
    {
        const char *name;
        int digits;
    };
    // Each unit is 1000 of the one before it, and the loop below relies on that order. The number
    // is the most fraction digits shown; zeros at the end are trimmed.
    static constexpr std::array<Unit, 6> units{{{QT_TR_NOOP("%1 KB"), 0},
                                                {QT_TR_NOOP("%1 MB"), 1},
                                                {QT_TR_NOOP("%1 GB"), 2},
                                                {QT_TR_NOOP("%1 TB"), 2},
                                                {QT_TR_NOOP("%1 PB"), 2},
                                                {QT_TR_NOOP("%1 EB"), 2}}};
    double value = magnitude / 1000;
    for (size_t unit = 0; unit < units.size(); ++unit) {
        const double scale = std::pow(10.0, units[unit].digits);
        // The rounded value, not the exact one, decides whether the unit fits. 999,600 bytes are
        // 999.6 KB, which rounds to 1000, so the loop goes on to 0.9996 MB, which rounds to 1.0
        // and is written "1 MB". The last unit takes whatever is left, so the loop always returns
        // from inside.
        const double rounded = std::round(value * scale) / scale;
        // 999.95 MB shows as 1 GB, not as 1000 MB.
        if (rounded < 1000 || unit + 1 == units.size())
            return sign + tr(units[unit].name).arg(trimmedNumber(rounded, units[unit].digits, locale));
        // Divides the unrounded value, so rounding errors do not add up from unit to unit.
        value /= 1000;
    }
    return {};
}

// Empty for the statuses that `width` and `paint` handle in cases of their own, with a symbol or
// numbers.
QString StatusBadge::word(ConversionStatus::Kind kind)
{
    switch (kind) {
    case ConversionStatus::ready: return tr("Ready");
    case ConversionStatus::waiting: return tr("Queued");
    case ConversionStatus::cancelled: return tr("Stopped");
    default: return {};
    }
}

int StatusBadge::width(const ConversionItem &item, const QFontMetrics &metrics, const QString &flag)
{
    if (!flag.isEmpty() && showsFlag(item))
        return metrics.horizontalAdvance(flag);
    switch (item.status().kind()) {
    // Room for the spinner is kept even when `paint` draws none because nothing is analysing.
    case ConversionStatus::probing:
    case ConversionStatus::failed: return symbolSize;
    case ConversionStatus::converting: return metrics.horizontalAdvance(progressText(item.progress(), item.speed()));
    case ConversionStatus::done: {
        // Adds up the pieces `paint` lays out. With a size text 40 pixels wide and a reveal button
        // that is 16 for the check mark, 40 + 6 for the text and 6 + 20 for the button: 88.
        int total = symbolSize;
        if (item.outputSize())
            total += metrics.horizontalAdvance(byteCount(*item.outputSize())) + spacing;
        if (item.outputURL())
            total += spacing + revealButtonSize;
        return total;
    }
    default: return metrics.horizontalAdvance(word(item.status().kind()));
    }
}

QRect StatusBadge::revealButtonRect(const QRect &rect, const ConversionItem &item)
{
    if (!item.status().is(ConversionStatus::done) || !item.outputURL())
        return {};
    // `right()` is the last pixel inside a QRect, so 1 is added to get the edge. `center()` rounds
    // down in the same way: in a row from 0 with height 40 it is 19, and 19 - 10 + 1 puts the
    // button at 10, with 10 pixels free above and below.
    return QRect(rect.right() + 1 - revealButtonSize, rect.center().y() - revealButtonSize / 2 + 1, revealButtonSize,
                 revealButtonSize);
}

void StatusBadge::paint(QPainter &painter, const QRect &rect, const ConversionItem &item, const Look &look)
{
    painter.save();
    painter.setFont(look.font);
    const QFontMetrics &metrics = look.metrics;
    // Takes the edge just past the symbol's last pixel, the same meaning `right` and `edge` have
    // below.
    const auto symbolRect = [&](int right) {
        return QRectF(right - symbolSize, rect.center().y() - symbolSize / 2.0 + 0.5, symbolSize, symbolSize);
    };
    const auto drawText = [&](const QString &text, int right, const QColor &colour) {
        const int textWidth = metrics.horizontalAdvance(text);
        painter.setPen(colour);
        painter.drawText(QRect(right - textWidth, rect.top(), textWidth, rect.height()), Qt::AlignVCenter, text);
        return right - textWidth;
    };

    const int right = rect.right() + 1;
    switch (item.status().kind()) {
    case ConversionStatus::probing:
        if (look.analysing)
            paintSpinner(painter, symbolRect(right), look.secondary, look.spinnerPhase);
        break;
    case ConversionStatus::converting: drawText(progressText(item.progress(), item.speed()), right, look.text); break;
    case ConversionStatus::failed: paintWarning(painter, symbolRect(right)); break;
    case ConversionStatus::done: {
        int edge = right;
        // Without an output address the rectangle is null, and the check mark moves to the right
        // edge in the button's place.
        if (const QRect button = revealButtonRect(rect, item); !button.isNull()) {
            const QRect glyph = button.adjusted(2, 2, -2, -2);
            painter.drawPixmap(glyph,
                               AppIcons::tinted(AppIcons::reveal(), glyph.width(),
                                                painter.device()->devicePixelRatioF(), look.secondary));
            edge = button.left() - spacing;
        }
        paintCheckMark(painter, symbolRect(edge));
        // Steps past the check mark and its gap, so the size text ends where the gap begins.
        edge -= symbolSize + spacing;
        if (item.outputSize())
            drawText(byteCount(*item.outputSize()), edge, look.secondary);
        break;
    }
    default:
        // A flagged file reads muted, like the word it stands in for.
        drawText(look.flag.isEmpty() || !showsFlag(item) ? word(item.status().kind()) : look.flag, right,
                 look.secondary);
        break;
    }
    painter.restore();
}

void StatusBadge::paintCheckMark(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(successGreen);
    painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    QPainterPath tick;
    // The points are fractions of the rectangle, so the tick keeps its shape at any size.
    tick.moveTo(rect.left() + rect.width() * 0.28, rect.top() + rect.height() * 0.52);
    tick.lineTo(rect.left() + rect.width() * 0.44, rect.top() + rect.height() * 0.68);
    tick.lineTo(rect.left() + rect.width() * 0.73, rect.top() + rect.height() * 0.35);
    painter.setPen(QPen(Qt::white, rect.width() / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

void StatusBadge::paintWarning(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(rect.center().x(), rect.top() + 1);
    triangle.lineTo(rect.right() - 0.5, rect.bottom() - 1);
    triangle.lineTo(rect.left() + 0.5, rect.bottom() - 1);
    triangle.closeSubpath();
    // The outline is in the fill's colour: its round joins soften the triangle's corners.
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(triangle);
    const double x = rect.center().x();
    painter.setPen(QPen(Qt::white, rect.width() / 9.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, rect.top() + rect.height() * 0.38), QPointF(x, rect.top() + rect.height() * 0.64));
    // A single point drawn with a round cap comes out as a dot as wide as the pen, which makes the
    // foot of the exclamation mark.
    painter.drawPoint(QPointF(x, rect.top() + rect.height() * 0.8));
    painter.restore();
}

void StatusBadge::paintSpinner(QPainter &painter, const QRectF &rect, const QColor &colour, double phase)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = rect.width() / 8.0;
    // Half of the pen falls outside the circle it follows, so the circle is drawn in by a full pen
    // width: at 16 pixels the pen is 2 and the ring stays inside the rectangle.
    const QRectF circle = rect.adjusted(pen, pen, -pen, -pen);
    QColor track = colour;
    track.setAlphaF(track.alphaF() * 0.25);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(circle);
    painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The minus
    // sign turns the spinner clockwise: a phase of 0.25 starts the 100 degree arc at -90 degrees,
    // at the bottom.
    painter.drawArc(circle, int(-phase * 360 * 16), 100 * 16);
    painter.restore();
}
