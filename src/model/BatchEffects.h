#pragma once

#include "platform/PlatformServices.h"

#include <QObject>

#include <optional>

class BatchScheduler;
class ItemList;
class Preferences;

// What a batch does beyond its files, listening to the scheduler: it holds the system awake
// while it runs, counts the files still to do on the launcher badge, and when it finishes
// (not when it is stopped) plays the sound the user asked for and requests attention.
class BatchEffects : public QObject
{
    Q_OBJECT

public:
    BatchEffects(const BatchScheduler &scheduler, const ItemList &list, const Preferences &preferences,
                 PlatformServices platform);

    // The badge counts the files waiting or converting while a batch runs, else nothing.
    void updateBadge();

private:
    void converting();
    void ended();
    void finished();

    const BatchScheduler &m_scheduler;
    const ItemList &m_list;
    const Preferences &m_preferences;
    PlatformServices m_platform;
    std::optional<ActivityToken> m_activity;
};
