/*
 * Gives each test its own AppModel: it opens a settings file, builds the preferences on it, lets
 * `prepare` change them, and then builds the model from options that `configure` may change. The
 * model comes last because changes made in `prepare` have to be in place before it is built.
 */
#pragma once

#include "model/AppModel.h"
#include "platform/fakes/FakePlatformServices.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QTemporaryDir>

#include <memory>

// A model over a private preferences file, private journal and fake OS services.
struct ModelFixture
{
    // The order of the members matters: they are destroyed from the bottom up, so the model goes
    // before the preferences it points to, and the folder goes last.
    QTemporaryDir home;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<Preferences> preferences;
    FakePlatformServices fakes;
    std::unique_ptr<AppModel> model;

    // `settingsPath` empty: the preferences file lies in `home`.
    explicit ModelFixture(std::function<void(Preferences &)> prepare = {},
                          std::function<void(AppModel::Options &)> configure = {}, const QString &settingsPath = {})
    {
        store =
            SettingsFile::open(settingsPath.isEmpty() ? home.filePath(QStringLiteral("Pelorin.json")) : settingsPath);
        preferences = std::make_unique<Preferences>(store.get(), 4);
        if (prepare)
            prepare(*preferences);
        model = std::make_unique<AppModel>(options(configure));
    }

    // Can also be called by a test that needs another model over the same preferences, fakes and
    // journal folder.
    AppModel::Options options(const std::function<void(AppModel::Options &)> &configure = {})
    {
        AppModel::Options options;
        options.preferences = preferences.get();
        options.platform = fakes.services();
        options.journalDirectory = journalDirectory();
        if (configure)
            configure(options);
        return options;
    }

    QString journalDirectory() const { return home.filePath(QStringLiteral("journal")); }
};
