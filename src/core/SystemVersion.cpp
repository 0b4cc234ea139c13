/*
 * Reads the version of the glibc in use at run time and splits it into numbers, so a text like
 * 2.39 gives 2, 39 and 0.
 */
#include "core/SystemVersion.h"

#include "core/VersionNumber.h"

#include <gnu/libc-version.h>

QString SystemVersion::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(majorVersion).arg(minorVersion).arg(patchVersion);
}

SystemVersion SystemVersion::running()
{
    const QList<qint64> parts = VersionNumber::components(QString::fromLatin1(gnu_get_libc_version()));
    return {parts.value(0, 0), parts.value(1, 0), parts.value(2, 0)};
}

QString SystemVersion::runningSystemName()
{
    return QStringLiteral("glibc");
}
