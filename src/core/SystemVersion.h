#pragma once

#include <QString>

// The version of the running system as update manifests compare it. On Linux the real lower
// bound of a build is the C library it was linked against, so this is the glibc version.
struct SystemVersion
{
    qint64 majorVersion = 0;
    qint64 minorVersion = 0;
    qint64 patchVersion = 0;

    // "major.minor.patch" in decimal.
    QString toString() const;

    static SystemVersion running();
    // The name the version belongs to, for messages ("glibc").
    static QString runningSystemName();

    friend bool operator==(const SystemVersion &, const SystemVersion &) = default;
};
