#include "platform/CanberraSoundPlayer.h"

#include <canberra.h>

CanberraSoundPlayer::CanberraSoundPlayer(const QString &applicationId)
{
    if (ca_context_create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return;
    }
    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Pelorin", CA_PROP_APPLICATION_ID,
                            applicationId.toUtf8().constData(), nullptr);
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (m_context)
        ca_context_destroy(m_context);
}

QString CanberraSoundPlayer::eventId(const QString &soundName)
{
    if (soundName == QLatin1String("Basso"))
        return QStringLiteral("dialog-error");
    if (soundName == QLatin1String("Glass"))
        return QStringLiteral("complete");
    return {};
}

void CanberraSoundPlayer::play(const QString &soundName)
{
    const QString id = eventId(soundName);
    if (!m_context || id.isEmpty())
        return;
    ca_proplist *properties = nullptr;
    if (ca_proplist_create(&properties) != CA_SUCCESS)
        return;
    ca_proplist_sets(properties, CA_PROP_EVENT_ID, id.toUtf8().constData());
    // No sound device, no theme or a muted event are all normal on some systems: the batch's
    // outcome is shown anyway, so a sound that cannot play is simply not heard.
    ca_context_play_full(m_context, 0, properties, nullptr, nullptr);
    ca_proplist_destroy(properties);
}
