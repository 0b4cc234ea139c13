#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

// The typed JSON file behind the preferences: booleans, integers, texts and
// dictionaries keep their JSON types across a relaunch. QSettings writes it
// atomically; a file that is not a JSON object is moved aside before it is used,
// so nothing the user had is overwritten silently.
namespace SettingsFile {

QSettings::Format jsonFormat();

// ~/.config/Pelorin/Pelorin.json (XDG_CONFIG_HOME respected).
QString defaultPath();

struct OpenedSettings
{
    std::unique_ptr<QSettings> settings;
    // Where an unreadable file was moved before the store was opened.
    std::optional<QString> movedAside;
};

// Opens the store at `path`. When the file exists but cannot be read as a JSON
// object it is renamed to "<path>.corrupt" (or "<path>.corrupt.N" when that is taken)
// and the store starts empty. Should the rename fail, the store reports a format error
// and never writes over the file.
OpenedSettings openReportingMoves(const QString &path);
inline std::unique_ptr<QSettings> open(const QString &path)
{
    return openReportingMoves(path).settings;
}

// Whether the file holds exactly what `settings` does. QSettings goes on reporting its first
// error for as long as it lives, so this is how a write after a failed one is known to have landed.
bool isSaved(const QSettings &settings);

} // namespace SettingsFile
