#pragma once

#include "core/SystemVersion.h"

#include <QList>
#include <QStringView>

#include <optional>

// Dotted version numbers as people write them ("14", "14.2", "2.0b1").
namespace VersionNumber {

enum class Order { ascending, same, descending };

// Pieces between dots, empty ones dropped; each keeps only its Unicode-numeric characters
// and reads as a decimal integer, or 0 when that is empty, not ASCII digits or beyond 64 bits.
QList<qint64> components(QStringView text);

// Whole numbers as the publisher and the application both write them (builds, version pieces):
// ASCII digits only, no sign, no space, within 64 bits; none for anything else.
std::optional<qint64> decimal(QStringView text);

// False when a character of `text` counts as numeric but is not an ASCII digit (digits of other
// scripts as in "٢.٩٩", fractions, superscripts): such a text is no version number
// to act on, though components() reads it, as 0 where those characters are.
bool hasOnlyAsciiDigits(QStringView text);

// Missing components count as 0, so 1, 1.0 and 1.0.0 are the same.
Order compare(QStringView a, QStringView b);

// True when the system is at least the minimum (equal satisfies; an empty minimum always does).
// A minimum with numeric characters other than ASCII digits is never satisfied.
bool systemSatisfies(QStringView minimum, const SystemVersion &system);

} // namespace VersionNumber
