/*
 * Turns the model's batch state into the short text of the title, the longer one of the bar and
 * the closing summary. Nothing is stored: each call reads the model or its arguments afresh.
 */
#include "BatchStatusText.h"

#include "media/Formatting.h"
#include "model/AppModel.h"

QString BatchStatusText::forTitle(const AppModel &model)
{
    // Asked before isConverting(), so the text shows whether or not a stopping batch still counts
    // as converting.
    if (model.isStopping())
        return tr("Stopping\u2026");
    if (!model.isConverting())
        return {};
    const qsizetype finished = model.batchFinishedCount();
    const qsizetype total = model.batch().size();
    return model.isPaused() ? tr("Paused: %1 of %2").arg(finished).arg(total)
                            : tr("Converting: %1 of %2").arg(finished).arg(total);
}

QString BatchStatusText::forBar(const AppModel &model)
{
    if (model.isStopping())
        return tr("Stopping\u2026");
    if (!model.isConverting())
        return {};
    const qsizetype finished = model.batchFinishedCount();
    const qsizetype total = model.batch().size();
    const QString counts = model.isPaused() ? tr("Paused: %1 of %2 converted").arg(finished).arg(total)
                                            : tr("Converting %1 of %2").arg(finished).arg(total);
    const std::optional<double> left = model.secondsLeft();
    if (!left)
        return counts;
    // Both values go in with one arg() call, so a percent sign in the first is not taken for a
    // placeholder.
    return tr("%1, about %2 left").arg(counts, Formatting::duration(*left));
}

QString BatchStatusText::summary(int converted, int failed)
{
    const QString failures = tr("%n failed", nullptr, failed);
    // 0 and 0 would read "0 failed"; BatchSummary asks only when the sum is above 0.
    if (converted == 0)
        return failures;
    const QString done = tr("%n converted", nullptr, converted);
    return failed > 0 ? tr("%1, %2").arg(done, failures) : done;
}
