/*
 * Turns the scheduler's signals into desktop side effects. The start of a batch takes an activity
 * token, its end releases it and clears the badge, and a batch that ran to completion then plays a
 * sound and asks for attention. Platform services that are null are skipped.
 */
#include "model/BatchEffects.h"

#include "model/BatchScheduler.h"
#include "model/ItemList.h"
#include "settings/Preferences.h"

#include <algorithm>

BatchEffects::BatchEffects(const BatchScheduler &scheduler, const ItemList &list, const Preferences &preferences,
                           PlatformServices platform)
    : m_scheduler(scheduler)
    , m_list(list)
    , m_preferences(preferences)
    , m_platform(std::move(platform))
{
    // The scheduler constructs this object before its own flags and batch, so connect here but
    // read nothing from it yet.
    connect(&scheduler, &BatchScheduler::isConvertingChanged, this, &BatchEffects::converting);
    connect(&scheduler, &BatchScheduler::batchEnded, this, &BatchEffects::ended);
    connect(&scheduler, &BatchScheduler::batchFinished, this, &BatchEffects::finished);
}

void BatchEffects::updateBadge()
{
    int count = 0;
    if (m_scheduler.isConverting())
        count = int(m_list.count(ConversionStatus::waiting) + m_list.count(ConversionStatus::converting));
    if (m_platform.dockBadge)
        m_platform.dockBadge->setCount(count);
}

// A running batch keeps the system awake.
void BatchEffects::converting()
{
    // The signal fires on both changes; only the start takes a token.
    if (m_scheduler.isConverting() && m_platform.activity)
        m_activity = m_platform.activity->begin(tr("Converting audio and video files"));
}

void BatchEffects::ended()
{
    if (m_activity) {
        m_activity->release();
        m_activity.reset();
    }
    // The scheduler clears its converting flag before batchEnded, so this sets zero.
    updateBadge();
}

// Cancelled files do not count as failures.
void BatchEffects::finished()
{
    if (m_preferences.playSoundWhenDone() && m_platform.sounds) {
        // The batch list outlives the batch's end; if emptied by removals, it counts as without
        // failure.
        const QList<std::shared_ptr<ConversionItem>> &batch = m_scheduler.batch();
        const bool anyFailed = std::any_of(
            batch.cbegin(), batch.cend(), [](const auto &item) { return item->status().is(ConversionStatus::failed); });
        m_platform.sounds->play(anyFailed ? QStringLiteral("Basso") : QStringLiteral("Glass"));
    }
    if (m_platform.attention)
        m_platform.attention->requestAttention();
}
