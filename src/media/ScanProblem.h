#pragma once

#include <QString>

// Why a file the scanner found cannot become a file to analyse and convert.
enum class ScanProblem {
    unreadableName, // the file's own name is not valid UTF-8
    unreadableFolderName, // a folder on its path is not valid UTF-8
    notRegularFile, // named like media, but a pipe, socket or device
    playlist, // lists media files without being one
    unreadableFolder, // a folder that cannot be searched (no permission, a path too long)
    unreadableFile, // a media file in a folder that cannot be read
    destinationFolder, // where the outputs go: its files are not taken as sources
    notLocalFile, // an address of another machine or another kind: nothing here to read
};

// Whether the problem makes a file a failed item in the list, rather than one that is passed
// over with a note: names that cannot be read, and what the user named directly.
bool failsAsItem(ScanProblem problem, bool givenDirectly);

// Whether leaving the file or folder out means something the user asked for was not converted,
// rather than that it was no media after all.
bool missesWhatWasAsked(ScanProblem problem);

// `systemError` is the errno of an unreadable folder or file.
QString errorDescription(ScanProblem problem, int systemError = 0);
