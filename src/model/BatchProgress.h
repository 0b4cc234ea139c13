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
    // The time left: the work that can still run (the media left in waiting and converting files; failed and
    // skipped files count for nothing) at the pace the batch has shown so far, in seconds of
    // media per second of running time. None while the pace is not known yet: the first
    // seconds, or the first twentieth of the work.
    std::optional<double> secondsLeft(const QList<Item> &batch) const;

    // Running time, paused time not counted, before which no pace is told.
    static constexpr double secondsBeforeAPace = 3;
    // Nor before this share of the work is converted.
    static constexpr double minimumShareForAPace = 0.05;

private:
    // What earlier stretches between pauses added up to, and the clock of the current one
    // (invalid while paused or idle).
    qint64 runningMs() const;

    qint64 m_msBefore = 0;
    QElapsedTimer m_clock;
};
