#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QUuid>

class AppModel;
class QWidget;

// Taking rows off the list stops their conversions and deletes what they had written, so while
// any of them converts the person is asked first, with Cancel the default (Enter must not
// throw work away). Rows that wait or are done leave without a question.
class StopQuestion
{
    Q_DECLARE_TR_FUNCTIONS(StopQuestion)
public:
    // The conversions that removing `ids` would stop; all rows when `ids` is absent.
    static int conversionsStopped(const AppModel &model, const QSet<QUuid> *ids);
    // True when the rows may go: nothing of theirs converts, or the person said so.
    static bool confirmClearList(QWidget *parent, const AppModel &model);
    static bool confirmRemove(QWidget *parent, const AppModel &model, const QSet<QUuid> &ids);
};
