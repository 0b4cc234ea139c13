#pragma once

#include "model/ConversionItem.h"

#include <QElapsedTimer>
#include <QList>

#include <memory>
#include <optional>

// How far a batch is: its progress weighted by the files' durations, the files with an
// outcome, and the time left at its pace so far, paused time not counted.
class BatchProgress
{
public:
    using Item = std::shared_ptr<ConversionItem>;

    static double progress(const QList<Item> &batch);
    static int finishedCount(const QList<Item> &batch);

    // The running clock of a batch: started with it, held while paused, stopped at its end.
    void restart();
    void pause();
    void resume();
    void stop();
    // None while the pace is not known yet (the first second, the first percent).
    std::optional<double> secondsLeft(double progress) const;

private:
    // What earlier stretches between pauses added up to, and the clock of the current one
    // (invalid while paused or idle).
    qint64 m_msBefore = 0;
    QElapsedTimer m_clock;
};
