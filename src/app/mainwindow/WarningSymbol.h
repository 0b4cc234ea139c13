#pragma once

#include <QColor>
#include <QWidget>

// The warning triangle of the window's warning banners, drawn at a fixed size in their yellow.
class WarningSymbol : public QWidget
{
    Q_OBJECT
public:
    explicit WarningSymbol(int size, QWidget *parent = nullptr);

    // The yellow the warning banners are tinted with.
    static QColor bannerYellow() { return {0xf5, 0xc2, 0x11}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
