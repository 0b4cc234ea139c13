#include "FreedesktopApplicationAdaptor.h"

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(QObject *parent)
    : QDBusAbstractAdaptor(parent)
{}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap &)
{
    Q_EMIT activateRequested();
}

void FreedesktopApplicationAdaptor::Open(const QStringList &uris, const QVariantMap &)
{
    Q_EMIT openRequested(uris);
}

// The desktop file declares no actions; an unknown action still brings the window forward.
void FreedesktopApplicationAdaptor::ActivateAction(const QString &, const QVariantList &, const QVariantMap &)
{
    Q_EMIT activateRequested();
}
