#pragma once

#include <QObject>
#include <QString>

// Desktop notifications: a short message outside the window that the person can click.
class Notifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Shows `title` and `body`, in place of this notifier's previous notification if it is still
    // up. With `actionLabel` the notification offers a button besides the click on its body.
    virtual void notify(const QString &title, const QString &body, const QString &actionLabel = {}) = 0;

Q_SIGNALS:
    // The notification was clicked.
    void activated();
    // Its button was pressed.
    void actionInvoked();
};
