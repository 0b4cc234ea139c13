#pragma once

#include <QCoreApplication>
#include <QString>

// The preferences file could not be read or written; the description is shown to the person.
struct SettingsError
{
    QString path;

    QString errorDescription() const
    {
        return QCoreApplication::translate("SettingsError", "Your settings could not be saved to %1").arg(path);
    }
    friend bool operator==(const SettingsError &, const SettingsError &) = default;
};
