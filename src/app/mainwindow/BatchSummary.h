#pragma once

#include <QObject>
#include <QString>

class AppModel;
class Notifier;

// What the last batch did, told in the window after it ends ("8 converted, 1 failed") until
// something changes: files added or removed, another batch, a choice of format or quality.
class BatchSummary : public QObject
{
    Q_OBJECT
public:
    explicit BatchSummary(AppModel &model, QObject *parent = nullptr);

    bool isShown() const { return m_shown; }
    int converted() const { return m_converted; }
    int failed() const { return m_failed; }
    // Empty while nothing is to be told.
    QString text() const;
    // Tells the summary in a notification, with "Show Failed" when files failed; nothing while
    // nothing is to be told.
    void notify(Notifier &notifier) const;

Q_SIGNALS:
    void changed();

private:
    void take();
    void clear();

    AppModel &m_model;
    bool m_shown = false;
    int m_converted = 0;
    int m_failed = 0;
};
