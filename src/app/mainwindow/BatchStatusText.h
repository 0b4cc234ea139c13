#pragma once

#include <QCoreApplication>
#include <QString>

class AppModel;

// The batch's progress in words, made in one place for the two places that show it: the window
// title says it short ("Converting: 3 of 12"), the bar beside its progress bar says it with the
// time left ("Converting 3 of 12, about 1:05 left"). Both are empty while no batch runs.
class BatchStatusText
{
    Q_DECLARE_TR_FUNCTIONS(BatchStatusText)
public:
    static QString forTitle(const AppModel &model);
    static QString forBar(const AppModel &model);
    // What an ended batch did: "8 converted, 1 failed"; "8 converted" without failures, "2 failed"
    // when nothing was converted.
    static QString summary(int converted, int failed);
};
