#pragma once

#include "model/OutputFileError.h"

#include <QString>

#include <expected>

class PartFileJournal;

// Gives a finished part file its final name without ever replacing a file that is not ours.
namespace OutputFile {

// The system calls tried first. Each returns 0, or -1 with `errno` set, as the system's own
// do; tests replace them to reach the fallbacks a local file system never needs.
struct SystemCalls
{
    int (*renameNoReplace)(const char *from, const char *to);
    int (*link)(const char *from, const char *to);
};

SystemCalls systemCalls();

// Renames `from` to `to` only when nothing exists at `to`: atomically where the file system
// can, else by a hard link, which fails on an existing name just the same. Where it has
// neither (exFAT, most FUSE file systems) the final name is claimed with an exclusive create
// and `from` is renamed over that empty placeholder of our own. `nameTaken` when something
// else has the name; it is left as it was. With a `journal` listing `from`, the finished file
// and the placeholder are noted there first, so a crash half way leaves neither an empty file
// at the name nor a lost output.
std::expected<void, OutputFileError> moveWithoutReplacing(const QString &from, const QString &to,
                                                          PartFileJournal *journal = nullptr,
                                                          const SystemCalls &calls = systemCalls());

} // namespace OutputFile
