#pragma once

#include "AppColors.h"
#include "model/ConversionItem.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

// The right-hand end of a file row: the status as a word, a spinner, the percentage with the
// speed, or the result (size, check mark and the reveal button).
class StatusBadge
{
    Q_DECLARE_TR_FUNCTIONS(StatusBadge)
public:
    // How the badge is drawn in one row.
    struct Look
    {
        QFont font;
        QFontMetrics metrics;
        QColor text;
        QColor secondary;
        double spinnerPhase = 0; // 0..1, one turn
        // A file waiting for analysis that nothing analyses (no tools) shows no spinner.
        bool analysing = true;
        // A ready or queued file the chosen format cannot be made from: why, in short ("No video").
        QString flag = {};
    };

    static constexpr int spacing = 6;
    static constexpr int symbolSize = 16;
    static constexpr int revealButtonSize = 20;

    // "42 %", or with a speed above zero "42 %  ·  3.5×" (one fraction digit below 10, none above).
    static QString progressText(double progress, std::optional<double> speed, const QLocale &locale = QLocale());
    // File-style byte count in decimal units: "Zero KB", "1 byte", "999 bytes", "12 KB", "4.2 MB",
    // "1.23 GB"; a value that rounds up to 1000 of a unit is written in the next one.
    static QString byteCount(qint64 bytes, const QLocale &locale = QLocale());
    // The word shown for a status that shows one ("Ready", "Queued", "Stopped"), else empty.
    static QString word(ConversionStatus::Kind kind);

    // The width the badge of `item` needs; `flag` as in Look.
    static int width(const ConversionItem &item, const QFontMetrics &metrics, const QString &flag = {});
    // Draws the badge right-aligned in `rect`, vertically centred.
    static void paint(QPainter &painter, const QRect &rect, const ConversionItem &item, const Look &look);
    // Where the reveal button of a done item sits inside a badge drawn in `rect`; null when it has none.
    static QRect revealButtonRect(const QRect &rect, const ConversionItem &item);

    static void paintCheckMark(QPainter &painter, const QRectF &rect);
    static void paintWarning(QPainter &painter, const QRectF &rect, const QColor &colour = AppColors::failure());
    static void paintSpinner(QPainter &painter, const QRectF &rect, const QColor &colour, double phase);
};
