/*
 * Turns each request for attention into a timed "urgent" flag on the launcher entry, plus a window
 * alert when one was supplied. The single-shot timer is also the state: the flag counts as set
 * while it runs, and its timeout clears it.
 */
#include "platform/DesktopAttentionRequester.h"

#include "platform/LauncherEntry.h"

#include <utility>

DesktopAttentionRequester::DesktopAttentionRequester(std::shared_ptr<const LauncherEntry> entry,
                                                     std::function<void()> windowAlert,
                                                     std::chrono::milliseconds urgentDuration)
    : m_entry(std::move(entry))
    , m_windowAlert(std::move(windowAlert))
{
    m_endUrgency.setSingleShot(true);
    m_endUrgency.setInterval(urgentDuration);
    QObject::connect(&m_endUrgency, &QTimer::timeout, &m_endUrgency, [this] {
        m_entry->update({{QStringLiteral("urgent"), false}});
    });
}

void DesktopAttentionRequester::requestAttention()
{
    // A request while the icon is still urgent only lengthens the urgency.
    if (!m_endUrgency.isActive())
        m_entry->update({{QStringLiteral("urgent"), true}});
    // Restarts a running timer: at 1000 ms, a second request after 600 ms ends the urgency at 1600
    // ms.
    m_endUrgency.start();
    if (m_windowAlert)
        m_windowAlert();
}
