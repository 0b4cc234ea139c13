#pragma once

#include <QAbstractButton>

// A borderless link-style button with an icon and one line of text truncated in the middle. It
// asks for its whole text but accepts any width, so in a row it is the first thing to shrink.
class ElidedLinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ElidedLinkButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as drawn at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int iconSpace() const;

    static constexpr int iconSize = 16;
    static constexpr int iconSpacing = 4;
};
