#pragma once

#include <QCoreApplication>

class QAction;
class QWidget;

// The window's commands, one QAction each with its text, keys, tooltip and icon, shared by the
// menus, the toolbar, the conversion bar's buttons, the banners and the keyboard. What they do
// and when they can run is the window's.
struct WindowActions
{
    Q_DECLARE_TR_FUNCTIONS(WindowActions)
public:
    // Made as children of `window`, reached from its keyboard even where no menu holds them.
    static WindowActions make(QWidget *window);

    QAction *add = nullptr;
    QAction *remove = nullptr;
    QAction *convert = nullptr;
    QAction *convertSelected = nullptr;
    QAction *pause = nullptr;
    QAction *stop = nullptr;
    QAction *clearConverted = nullptr;
    QAction *clearList = nullptr;
    QAction *selectAll = nullptr;
    QAction *showFailed = nullptr;
    QAction *preferences = nullptr;
    QAction *checkForUpdates = nullptr;
    QAction *restartNow = nullptr;
};
