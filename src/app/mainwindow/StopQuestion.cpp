/*
 * Counts the conversions that taking rows off the list would interrupt, and asks for confirmation
 * when there are any. Both confirm methods share the count and the dialog and differ in the rows
 * they look at and in their wording. They only return the answer; the removal is left to the
 * caller.
 */
#include "StopQuestion.h"

#include "model/AppModel.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

bool ask(QWidget *parent, const QString &question, const QString &confirm)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pelorin"), question, QMessageBox::NoButton, parent);
    box.setInformativeText(StopQuestion::tr("Their incomplete files will be deleted."));
    QPushButton *go = box.addButton(confirm, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    // Escape and closing the dialog count as Cancel too, so only a click on the confirming button
    // gives true.
    box.setEscapeButton(cancel);
    // Events are still handled while the question is open, so conversions may end meanwhile; the
    // number shown is that of the moment of asking.
    box.exec();
    return box.clickedButton() == go;
}

} // namespace

int StopQuestion::conversionsStopped(const AppModel &model, const QSet<QUuid> *ids)
{
    // Once the batch is stopping, what still converts ends anyway.
    if (!model.isConverting())
        return 0;
    int count = 0;
    for (const auto &item : model.items()) {
        // Without `ids` every converting row counts; ids that are not in the list add nothing.
        if (item->status().is(ConversionStatus::converting) && (!ids || ids->contains(item->id())))
            ++count;
    }
    return count;
}

bool StopQuestion::confirmClearList(QWidget *parent, const AppModel &model)
{
    const int stopped = conversionsStopped(model, nullptr);
    if (stopped == 0)
        return true;
    return ask(parent, tr("Clear the list and stop %n conversion(s)?", nullptr, stopped), tr("Clear List"));
}

bool StopQuestion::confirmRemove(QWidget *parent, const AppModel &model, const QSet<QUuid> &ids)
{
    const int stopped = conversionsStopped(model, &ids);
    if (stopped == 0)
        return true;
    return ask(parent, tr("Remove the files and stop %n conversion(s)?", nullptr, stopped), tr("Remove"));
}
