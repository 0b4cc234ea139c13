#pragma once

#include <QObject>
#include <QTimer>

// Folds any number of requests within one display frame into a single `due()` signal, so that a
// burst of progress reports costs one repaint instead of one per report.
class FrameCoalescer : public QObject
{
    Q_OBJECT
public:
    static constexpr int frameMilliseconds = 16;

    explicit FrameCoalescer(QObject *parent = nullptr);

    // Asks for `due()` at the end of the current frame; repeated asks before then add nothing.
    void request();
    bool isPending() const { return m_timer.isActive(); }
    // Emits `due()` now when a request is pending.
    void flush();

Q_SIGNALS:
    void due();

private:
    QTimer m_timer;
};
