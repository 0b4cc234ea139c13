/*
 * Counts the outcome of a batch when the model reports its end and holds it until a change makes
 * it stale. The model's and the preferences' signals drive take() and clear(), both of which
 * announce themselves through changed(); text() and notify() only read the result.
 */
#include "BatchSummary.h"

#include "BatchStatusText.h"
#include "model/AppModel.h"
#include "platform/Notifier.h"
#include "settings/Preferences.h"

BatchSummary::BatchSummary(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&model, &AppModel::batchEnded, this, &BatchSummary::take);
    connect(&model, &AppModel::isConvertingChanged, this, [this] {
        if (m_model.isConverting())
            clear();
    });
    for (const auto signal : {&AppModel::itemsInserted, &AppModel::itemsRemoved})
        connect(&model, signal, this, &BatchSummary::clear);
    connect(&model, &AppModel::itemsReset, this, &BatchSummary::clear);
    Preferences &preferences = model.preferences();
    for (const auto signal : {&Preferences::formatChanged, &Preferences::presetByFormatChanged})
        connect(&preferences, signal, this, &BatchSummary::clear);
}

QString BatchSummary::text() const
{
    return m_shown ? BatchStatusText::summary(m_converted, m_failed) : QString();
}

void BatchSummary::notify(Notifier &notifier) const
{
    if (!m_shown)
        return;
    const bool failures = m_failed > 0;
    notifier.notify(failures ? tr("Conversion finished with failures") : tr("Conversion finished"), text(),
                    failures ? tr("Show Failed") : QString());
}

void BatchSummary::take()
{
    m_converted = 0;
    m_failed = 0;
    for (const AppModel::Item &item : m_model.batch()) {
        // Each test adds 1 or 0; an item with another status, such as one that was stopped, counts
        // in neither sum.
        m_converted += item->status().is(ConversionStatus::done);
        m_failed += item->status().is(ConversionStatus::failed);
    }
    // A batch in which nothing was done or failed leaves no summary.
    m_shown = m_converted + m_failed > 0;
    Q_EMIT changed();
}

void BatchSummary::clear()
{
    // Without a summary there is nothing to announce, so repeated list changes emit no signals.
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT changed();
}
