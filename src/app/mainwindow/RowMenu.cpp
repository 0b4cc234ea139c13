/*
 * Builds the context menu of one row from the state its item has at that moment, and gives the
 * menu to the caller to own. Entries whose effect lies with the window run copies of the handlers,
 * while retrying and converting go to the model. The model entries ask the model again when they
 * are chosen, because the list and the batch can change while the menu is open.
 */
#include "RowMenu.h"

#include "model/AppModel.h"

#include <QMenu>

std::unique_ptr<QMenu> RowMenu::make(AppModel &model, const ConversionItem &item, const QSet<QUuid> &rows,
                                     Handlers handlers, QWidget *parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    const QUuid id = item.id();
    if (item.outputURL() && item.status().is(ConversionStatus::done)) {
        // The handler and the address are copied into the entry, so choosing it later does not
        // depend on `handlers` or `item` still being there.
        menu->addAction(tr("Show Converted File in File Manager"), menu.get(),
                        [reveal = handlers.reveal, output = *item.outputURL()] { reveal(output); });
    }
    menu->addAction(tr("Show Original in File Manager"), menu.get(),
                    [reveal = handlers.reveal, source = item.url()] { reveal(source); });
    const ConversionStatus::Kind status = item.status().kind();
    if (status == ConversionStatus::failed)
        menu->addAction(tr("Show Details\u2026"), menu.get(), [show = handlers.showDetails, id] { show(id); });
    const bool retryable = item.info() && (status == ConversionStatus::failed || status == ConversionStatus::cancelled)
        && !model.isStopping();
    if (retryable) {
        // Only the id is kept: a row that has left the list by the time the entry is chosen is not
        // found, and nothing is retried.
        menu->addAction(tr("Try Again"), menu.get(), [&model, id] {
            if (const AppModel::Item listed = model.item(id))
                model.retry(listed);
        });
    }
    // Try Again already converts the row alone.
    if (model.canStart(rows) && !(retryable && rows.size() == 1)) {
        menu->addAction(rows.size() > 1 ? tr("Convert Selected") : tr("Convert This File"), menu.get(), [&model, rows] {
            if (model.canStart(rows))
                model.start(rows);
        });
    }
    menu->addSeparator();
    menu->addAction(tr("Remove from List"), menu.get(), [remove = handlers.remove, id] { remove(id); });
    return menu;
}
