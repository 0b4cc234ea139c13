#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The typed JSON file behind the preferences: booleans, integers, texts and
// dictionaries keep their JSON types across a relaunch. QSettings writes it
// atomically; a file that is not a JSON object is moved aside before it is used,
// so nothing the user had is overwritten silently.
namespace SettingsFile {

QSettings::Format jsonFormat();

// ~/.config/Pelorin/Pelorin.json (XDG_CONFIG_HOME respected).
QString defaultPath();

// Opens the store at `path`. When the file exists but cannot be read as a JSON
// object it is renamed to "<path>.corrupt" (or "<path>.corrupt.N" when that is taken)
// and the store starts empty; `movedAside` receives the new name.
std::unique_ptr<QSettings> open(const QString &path, QString *movedAside = nullptr);

} // namespace SettingsFile
