#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>

class AppModel;
class ConversionItem;
class QMenu;
class QWidget;

// The menu of one row: show the converted file or the original, the failure's details, try
// again or convert, remove. What each entry does beyond the model is the window's.
class RowMenu
{
    Q_DECLARE_TR_FUNCTIONS(RowMenu)
public:
    struct Handlers
    {
        std::function<void(const QUrl &)> reveal;
        std::function<void(const QUuid &)> showDetails;
        std::function<void(const QUuid &)> remove;
    };

    // `rows`: the rows the menu acts on (the selection when the row is in it, else the row).
    static std::unique_ptr<QMenu> make(AppModel &model, const ConversionItem &item, const QSet<QUuid> &rows,
                                       Handlers handlers, QWidget *parent);
};
