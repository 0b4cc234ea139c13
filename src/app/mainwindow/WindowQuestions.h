#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QSet>
#include <QUuid>

#include <functional>

class AppModel;
class QWidget;

// The questions the window asks before work is thrown away or done twice: quitting, clearing or
// removing rows during a batch, converting files again. Each has Cancel for its default, so
// Enter never throws work away; rows that wait or are done leave without a question.
class WindowQuestions
{
    Q_DECLARE_TR_FUNCTIONS(WindowQuestions)
public:
    // Puts a question up and returns the button pressed; tests answer it instead of a person.
    // Empty: the question runs modally.
    using Answer = std::function<QMessageBox::StandardButton(QMessageBox &question)>;

    // The conversions that removing `ids` would stop; all rows when `ids` is absent.
    static int conversionsStopped(const AppModel &model, const QSet<QUuid> *ids);
    // True when the rows may go: nothing of theirs converts, or the person said so.
    static bool confirmClearList(QWidget *parent, const AppModel &model);
    static bool confirmRemove(QWidget *parent, const AppModel &model, const QSet<QUuid> &ids);
    // "Convert all 9 again as MP4?": `count` converted files the settings chosen now would make
    // otherwise, `all` when they are every converted file asked about, `retried` failed files
    // that are tried again with them. True when they may be converted again.
    static bool confirmConvertAgain(QWidget *parent, int count, bool all, int retried, const QString &as);
    // Convert with nothing left to convert among `chosen` but files converted with other settings
    // than those chosen now: asks, and converts those again with the failed ones. True when it
    // asked, whatever the answer; false leaves Convert to start as usual.
    static bool offerToConvertAgain(QWidget *parent, AppModel &model, const QSet<QUuid> &chosen);
    // "Conversion in progress": true when quitting may stop the batch. Should the batch end
    // while the question is up, nothing is left to lose and the quit goes ahead.
    static bool confirmQuit(QWidget *parent, const AppModel &model, const Answer &answer);
};
