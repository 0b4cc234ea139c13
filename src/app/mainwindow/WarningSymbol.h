#pragma once

#include <QColor>
#include <QWidget>

// The warning triangle of the window's warning banners, drawn at a fixed size in their yellow.
class WarningSymbol : public QWidget
{
    Q_OBJECT
public:
    explicit WarningSymbol(int size, QWidget *parent = nullptr);

    // The yellow of the symbol and, faint, of the banners' background.
    static QColor bannerYellow() { return {0xf5, 0xc2, 0x11}; }
    static QColor bannerTint();

protected:
    void paintEvent(QPaintEvent *event) override;
};
