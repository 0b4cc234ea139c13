#pragma once

#include <QString>

// Why a file the scanner found cannot become a file to analyse and convert.
enum class ScanProblem {
    unreadableName, // the file's own name is not valid UTF-8
    unreadableFolderName, // a folder on its path is not valid UTF-8
    notRegularFile, // named like media, but a pipe, socket or device
    playlist, // lists media files without being one
};

// Whether the problem makes a file a failed item in the list, rather than one that is passed
// over with a note: names that cannot be read, and what the user named directly.
bool failsAsItem(ScanProblem problem, bool givenDirectly);

QString errorDescription(ScanProblem problem);
