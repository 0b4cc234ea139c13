/*
 * Puts a shown, active main window over a fixture-built model, with fakes or plain fields standing
 * in for the file revealer, the notifier and the file panels. The constructor builds the fixture
 * first, because the window takes a reference to its model. Tests then set fields or drive the
 * model, and read the result back through the lookup and menu helpers.
 */
#pragma once

#include "mainwindow/ConversionBar.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/MainWindow.h"
#include "platform/fakes/FakeFileRevealer.h"
#include "platform/fakes/FakeNotifier.h"

#include "ModelFixture.h"
#include "TestHelpers.h"
#include "WidgetLookup.h"

#include <QMenu>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

// The real window over a real model. `toolsFolder` absent: no ffmpeg is found.
struct Harness
{
    // Read each time the window asks for files, so a test can change it after construction.
    QList<QUrl> filesToChoose;
    // Handed back as it is: nullopt, the default, means no folder was chosen.
    std::optional<QUrl> folderToChoose;
    int folderPanels = 0;
    std::shared_ptr<FakeFileRevealer> revealer = std::make_shared<FakeFileRevealer>();
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    std::unique_ptr<ModelFixture> fixture;
    // Declared after the fixture so that it is destroyed first, while the model it refers to still
    // exists.
    std::unique_ptr<MainWindow> window;

    explicit Harness(const std::optional<QString> &toolsFolder, std::function<void(Preferences &)> prepare = {},
                     const QString &settingsPath = {})
    {
        fixture = std::make_unique<ModelFixture>(
            std::move(prepare),
            [toolsFolder](AppModel::Options &options) {
                options.toolSearchFolders = toolsFolder ? QStringList{*toolsFolder} : QStringList();
            },
            settingsPath);
        AppPanels::Dialogs dialogs;
        // These callbacks hold `this`, so a harness must stay where it was constructed.
        dialogs.chooseFiles = [this] { return filesToChoose; };
        dialogs.chooseOutputFolder = [this](const std::optional<QUrl> &) {
            ++folderPanels;
            return folderToChoose;
        };
        window = std::make_unique<MainWindow>(
            *fixture->model, MainWindow::Services{revealer, str("sudo apt install ffmpeg"), dialogs, notifier});
        window->resize(940, 600);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    AppModel &model() const { return *fixture->model; }
    Preferences &preferences() const { return *fixture->preferences; }
    ConversionBar &bar() const { return *child<ConversionBar>(window, "conversionBar"); }
    FileListView &view() const { return *child<FileListView>(window, "listView"); }
    QModelIndex row(int row) const { return window->listModel().index(row); }
    ConversionItem &item(int row) const { return *model().items().at(row); }

    // False for an empty list, where all_of alone would be true: a wait for `done` cannot pass
    // before a file is added.
    bool allHave(ConversionStatus::Kind kind) const
    {
        const auto &items = model().items();
        return !items.isEmpty()
            && std::all_of(items.cbegin(), items.cend(), [kind](const auto &item) { return item->status().is(kind); });
    }

    QStringList menuEntries(int row) const
    {
        QStringList entries;
        // `this->` is needed because the parameter hides the method of the same name.
        const std::unique_ptr<QMenu> menu = window->contextMenu(this->row(row));
        for (QAction *action : menu->actions())
            entries << (action->isSeparator() ? str("-") : action->text());
        return entries;
    }

    void triggerMenuEntry(int row, const QString &text) const
    {
        const std::unique_ptr<QMenu> menu = window->contextMenu(this->row(row));
        // Triggers the first match while `menu` still owns the action; the return skips the
        // failure below.
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action->trigger();
        QFAIL(qPrintable(str("no menu entry ") + text));
    }

    QStringList names() const
    {
        QStringList names;
        for (const auto &item : model().items())
            names << item->url().fileName();
        return names;
    }
};
