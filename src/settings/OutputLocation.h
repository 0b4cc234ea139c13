#pragma once

#include <QString>

// Where the results of a batch go.
enum class OutputLocation { sourceFolder, customFolder };

inline QString rawValue(OutputLocation location)
{
    return location == OutputLocation::customFolder ? QStringLiteral("customFolder") : QStringLiteral("sourceFolder");
}
