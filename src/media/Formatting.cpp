/*
 * Turns a number of seconds and a file URL into short texts, using nothing but the arguments.
 */
#include "media/Formatting.h"

#include <algorithm>
#include <cmath>

namespace Formatting {

QString duration(double seconds)
{
    // Tested first because clamping lets NaN through, and its conversion to an integer is
    // undefined.
    if (std::isnan(seconds))
        return QStringLiteral("--:--");
    // Beyond this the conversion to an integer would overflow; nobody waits that long.
    constexpr double largest = 9.2e18;
    // Rounding comes before the split into fields, so 3599.5 becomes "1:00:00" and not "59:60".
    // Infinities end at the limit.
    const double rounded = std::round(std::clamp(seconds, -largest, largest));
    // -75 gives "-1:15"; -0.4 rounds to negative zero, which is not below 0, and gives "0:00".
    if (rounded < 0)
        return QLatin1Char('-') + duration(-rounded);
    const qint64 total = static_cast<qint64>(rounded);
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 rest = total % 60;
    if (total < 3600)
        return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

QString abbreviatedPath(const QUrl &url, const QString &homePath)
{
    const QString path = url.toLocalFile();
    QString home = homePath;
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    // With such a home every absolute path would begin with "~".
    if (home.isEmpty() || home == QStringLiteral("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace Formatting
