#pragma once

#include <QProgressBar>

// The batch's progress in the conversion bar, drawn as the file rows draw theirs. Still a
// QProgressBar, so assistive technology reads its value as before.
class BatchProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit BatchProgressBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int trackHeight = 6;
};
