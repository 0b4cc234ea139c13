#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// The source's modification and access times carried over to a file made from it, so an
// output reads as old as the recording it holds.
namespace SourceDates {

// Gives `target` the modification and access times of `source`, to the nanosecond where the
// file system keeps them. The system's description on failure.
std::expected<void, QString> copy(const QByteArray &source, const QByteArray &target);

// The modification time in whole seconds since the epoch, or nothing when the file is missing.
std::optional<qint64> modifiedSeconds(const QByteArray &path);

} // namespace SourceDates
