#pragma once

#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// Preferences that live only as long as the program: the application's own are never touched.
struct PrivatePreferences
{
    QTemporaryDir folder;
    std::unique_ptr<QSettings> store = SettingsFile::open(folder.filePath(QStringLiteral("cli.json")));
    Preferences preferences{store.get()};
};
