#pragma once

#include <QString>

#include <expected>

// Gives a finished part file its final name without ever replacing an existing file.
namespace OutputFile {

enum class MoveResult { moved, nameTaken, failed };

// Renames `from` to `to` only when nothing exists at `to` (atomic where the file system
// allows it, otherwise by a hard link, which fails on an existing name just the same).
// `error` receives the system's description on failure.
MoveResult moveWithoutReplacing(const QString &from, const QString &to, QString *error = nullptr);

} // namespace OutputFile
