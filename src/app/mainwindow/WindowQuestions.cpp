/*
 * Puts up the message boxes that stand between a command and the loss or repetition of work, and
 * turns the answer into a bool. Clearing and removing first count the conversions they would end
 * and pass without a box at zero. Offering a repeat sorts the chosen rows, asks, and then starts
 * the conversions itself through the model, while the other questions just read the model and
 * leave the act to the caller. A box shown with exec() runs a nested event loop, so the model can
 * change while it is up.
 */
#include "WindowQuestions.h"

#include "model/AppModel.h"
#include "settings/Preferences.h"

#include <QPushButton>

#include <algorithm>

namespace {

// Compares the clicked button with `go` by pointer. Escape or closing the box presses Cancel, its
// escape button, so both give false.
bool askToStop(QWidget *parent, const QString &question, const QString &confirm)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pelorin"), question, QMessageBox::NoButton, parent);
    box.setInformativeText(WindowQuestions::tr("Their incomplete files will be deleted."));
    QPushButton *go = box.addButton(confirm, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == go;
}

} // namespace

// A null `ids` counts every converting row, an empty set counts none. With three rows converting
// and `ids` holding one of them and a waiting row, the result is 1.
int WindowQuestions::conversionsStopped(const AppModel &model, const QSet<QUuid> *ids)
{
    // Once the batch is stopping, what still converts ends anyway.
    if (!model.isConverting())
        return 0;
    int count = 0;
    for (const auto &item : model.items()) {
        if (item->status().is(ConversionStatus::converting) && (!ids || ids->contains(item->id())))
            ++count;
    }
    return count;
}

bool WindowQuestions::confirmClearList(QWidget *parent, const AppModel &model)
{
    const int stopped = conversionsStopped(model, nullptr);
    if (stopped == 0)
        return true;
    return askToStop(parent, tr("Clear the list and stop %n conversion(s)?", nullptr, stopped), tr("Clear List"));
}

bool WindowQuestions::confirmRemove(QWidget *parent, const AppModel &model, const QSet<QUuid> &ids)
{
    const int stopped = conversionsStopped(model, &ids);
    if (stopped == 0)
        return true;
    return askToStop(parent, tr("Remove the files and stop %n conversion(s)?", nullptr, stopped), tr("Remove"));
}

bool WindowQuestions::confirmConvertAgain(QWidget *parent, int count, bool all, int retried, const QString &as)
{
    // tr() fills in %n and picks the plural form; arg() then replaces %1 with the format's name.
    const QString question = all ? tr("Convert all %n again as %1?", nullptr, count).arg(as)
                                 : tr("Convert %n of the converted files again as %1?", nullptr, count).arg(as);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pelorin"), question, QMessageBox::NoButton, parent);
    QString details = tr("The files converted before stay; the new ones get names of their own.");
    if (retried > 0)
        details += QLatin1Char('\n') + tr("%n failed file(s) will be tried again too.", nullptr, retried);
    box.setInformativeText(details);
    QPushButton *again = box.addButton(tr("Convert Again"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == again;
}

bool WindowQuestions::offerToConvertAgain(QWidget *parent, AppModel &model, const QSet<QUuid> &chosen)
{
    // False hands control back to the caller's usual Convert: no question is asked while a batch
    // runs or stops, or without tools.
    if (model.isConverting() || model.isStopping() || !model.tools())
        return false;
    int converted = 0;
    QSet<QUuid> failed;
    for (const AppModel::Item &item : model.items()) {
        if (!chosen.contains(item->id()))
            continue;
        const ConversionStatus::Kind kind = item->status().kind();
        // Files still to convert go first; the converted ones are left alone.
        if (item->info() && (kind == ConversionStatus::ready || kind == ConversionStatus::cancelled))
            return false;
        // The bool adds 0 or 1, so this counts the chosen rows that are done, whether outdated or
        // not. Nine done and nine outdated makes the question say all 9; nine done and four
        // outdated makes it say 4 of the converted files.
        converted += kind == ConversionStatus::done;
        // A failed row without info is left out of the retry and does not stop the question.
        if (item->info() && kind == ConversionStatus::failed)
            failed.insert(item->id());
    }
    // Failed rows alone raise no question: at least one outdated file is needed to go on.
    const QList<AppModel::Item> outdated = model.outdated(chosen);
    if (outdated.isEmpty())
        return false;
    const ConversionSettings now = model.preferences().conversionSettings();
    // When only the quality or an option changed, the question says which quality.
    const bool sameFormat = std::all_of(outdated.cbegin(), outdated.cend(), [&](const AppModel::Item &item) {
        // Dereferences convertedWith(), so this relies on outdated() returning rows that carry the
        // settings they were made with.
        return item->convertedWith()->format == now.format;
    });
    // Stays the bare format name when the formats differ or when no preset has the chosen id.
    QString as = now.format.displayName();
    if (sameFormat)
        for (const QualityPreset &preset : now.format.presets())
            if (preset.id == now.presetID)
                as = tr("%1, %2").arg(as, preset.label);
    if (!confirmConvertAgain(parent, int(outdated.size()), outdated.size() == converted, int(failed.size()), as))
        return true;
    QSet<QUuid> again = failed;
    for (const AppModel::Item &item : outdated)
        again.insert(item->id());
    model.convertAgain(again);
    return true;
}

bool WindowQuestions::confirmQuit(QWidget *parent, const AppModel &model, const Answer &answer)
{
    QMessageBox alert(parent);
    alert.setWindowTitle(QStringLiteral("Pelorin"));
    alert.setIcon(QMessageBox::Warning);
    alert.setText(tr("Conversion in progress"));
    alert.setInformativeText(
        tr("If you quit now, running conversions will stop and incomplete files will be deleted."));
    alert.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    alert.button(QMessageBox::Ok)->setText(tr("Quit"));
    alert.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    alert.setDefaultButton(QMessageBox::Cancel);
    alert.setEscapeButton(QMessageBox::Cancel);
    // The box is the connection's context, so the connection ends with it and the captured
    // references are not used afterwards. The signal tells of a change in either direction, hence
    // the check before done(), which makes exec() return Ok.
    QObject::connect(&model, &AppModel::isConvertingChanged, &alert, [&model, &alert] {
        if (!model.isConverting())
            alert.done(QMessageBox::Ok);
    });
    return (answer ? answer(alert) : QMessageBox::StandardButton(alert.exec())) == QMessageBox::Ok;
}
