/*
 * Creates the window's commands in one place, each with its text, keys, tooltip and, for some, an
 * icon. The local `make` gives them all the same set-up, and the lines after it add what differs.
 * The actions belong to the window, and the returned object only points to them, so it must not be
 * used after the window is gone. What the commands do is not connected here.
 */
#include "WindowActions.h"

#include "AppIcons.h"

#include <QAction>
#include <QWidget>

WindowActions WindowActions::make(QWidget *window)
{
    const auto make = [window](const QString &text, const QList<QKeySequence> &keys, const QString &toolTip = {}) {
        auto *action = new QAction(text, window);
        action->setShortcuts(keys);
        // The default for each command is to answer while its window is active; the two that reach
        // further are changed near the end.
        action->setShortcutContext(Qt::WindowShortcut);
        // Tooltips name the keys, so the mouse teaches the keyboard.
        const QString keyText = keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::NativeText);
        // Only the first key is named, even when a command has several. With no tooltip given none
        // is set, and Qt then uses the action's text.
        if (!toolTip.isEmpty())
            action->setToolTip(keyText.isEmpty() ? toolTip : tr("%1 (%2)").arg(toolTip, keyText));
        // Reached from the keyboard even where no menu or toolbar holds the action.
        window->addAction(action);
        return action;
    };

    WindowActions actions;
    actions.add = make(tr("Add Files\u2026"), {QKeySequence::Open}, tr("Add files or folders"));
    actions.add->setIcon(AppIcons::add());
    // The short text is for places with little room, such as a toolbar button; menus keep the full
    // one.
    actions.add->setIconText(tr("Add"));
    actions.remove =
        make(tr("Remove from List"), {QKeySequence::Delete}, tr("Remove the selected files from the list"));
    actions.remove->setIcon(AppIcons::remove());
    actions.remove->setIconText(tr("Remove"));
    // Qt tells the main Return key from the Enter key of the number pad, so both are listed to
    // make either work.
    actions.convert =
        make(tr("Convert"), {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
             tr("Convert the files"));
    actions.convert->setIcon(AppIcons::start());
    actions.convertSelected = make(tr("Convert Selected"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)},
                                   tr("Convert only the selected files"));
    actions.pause = make(tr("Pause"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, tr("Hold the running conversions"));
    actions.pause->setIcon(AppIcons::pause());
    actions.stop = make(tr("Stop"), {QKeySequence(Qt::CTRL | Qt::Key_Period)}, tr("Stop converting"));
    actions.stop->setIcon(AppIcons::stop());
    actions.clearConverted = make(tr("Clear Converted"), {QKeySequence(Qt::CTRL | Qt::Key_K)},
                                  tr("Remove the converted files from the list"));
    actions.clearConverted->setIcon(AppIcons::clearConverted());
    actions.clearList =
        make(tr("Clear List"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)}, tr("Clear the list"));
    actions.clearList->setIcon(AppIcons::clearList());
    actions.selectAll = make(tr("Select All"), {QKeySequence::SelectAll});
    actions.showFailed =
        make(tr("Show Failed"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, tr("Select the files that failed"));
    actions.preferences = make(tr("Preferences\u2026"), {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    // On macOS the role moves the entry to the application menu, where people look for it.
    actions.preferences->setMenuRole(QAction::PreferencesRole);
    // The application's own commands work from each of its windows (the preferences too).
    for (QAction *everywhere : {actions.add, actions.preferences})
        everywhere->setShortcutContext(Qt::ApplicationShortcut);
    // The empty list leaves the command without a shortcut.
    actions.checkForUpdates = make(tr("Check for Updates\u2026"), {});
    // Gives the entry a fixed place in the application menu on macOS instead of letting Qt guess
    // one from its text.
    actions.checkForUpdates->setMenuRole(QAction::ApplicationSpecificRole);
    actions.restartNow = make(tr("Restart Now"), {}, tr("Install the downloaded update and restart Pelorin"));
    // Starts out hidden, as there is no downloaded update to install yet; a hidden action does not
    // show in menus either.
    actions.restartNow->setVisible(false);
    return actions;
}
