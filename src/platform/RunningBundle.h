#pragma once

#include <QString>

#include <optional>

// The app folder this process runs from (X.app/Contents/MacOS/<executable>) and its
// Contents/Info.plist. A copy started from a build tree runs from no app folder.
class RunningBundle
{
public:
    virtual ~RunningBundle() = default;

    // The X.app folder, or none when this copy is not an installed app.
    virtual std::optional<QString> path() const = 0;

    // The text value of `key` in the app folder's Info.plist; none when there is no app folder,
    // no readable Info.plist, no such key, or a value that is not text.
    virtual std::optional<QString> infoText(const QString &key) const = 0;
};
