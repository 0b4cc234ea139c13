#pragma once

#include <QHash>
#include <QString>

#include <expected>

// Property-list files (Info.plist), XML or binary.
namespace PropertyList {

// The text values of the top-level dictionary, by key; values of other types are left out.
// Fails with a description when the file is not a regular file of at most 1 MiB that holds a
// property list whose top level is a dictionary. Links are not followed.
std::expected<QHash<QString, QString>, QString> readTextValues(const QString &path);

} // namespace PropertyList
