#pragma once

#include "platform/Notifier.h"

#include <QList>

// Records every notification, for tests; `click()` and `pressAction()` act as the person would.
class FakeNotifier final : public Notifier
{
    Q_OBJECT
public:
    struct Shown
    {
        QString title;
        QString body;
        QString actionLabel;
    };

    void notify(const QString &title, const QString &body, const QString &actionLabel = {}) override
    {
        shown.append({title, body, actionLabel});
    }
    void click() { Q_EMIT activated(); }
    void pressAction() { Q_EMIT actionInvoked(); }

    QList<Shown> shown;
};
