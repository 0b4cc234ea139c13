#pragma once

#include "core/SystemVersion.h"

#include <QList>
#include <QStringView>

// Dotted version numbers as people write them ("14", "14.2", "2.0b1").
namespace VersionNumber {

enum class Order { ascending, same, descending };

// Pieces between dots, empty ones dropped; each keeps only its Unicode-numeric characters
// and reads as a decimal integer, or 0 when that is empty, not ASCII digits or beyond 64 bits.
QList<qint64> components(QStringView text);

// Missing components count as 0, so 1, 1.0 and 1.0.0 are the same.
Order compare(QStringView a, QStringView b);

// True when the system is at least the minimum (equal satisfies; an empty minimum always does).
bool systemSatisfies(QStringView minimum, const SystemVersion &system);

} // namespace VersionNumber
