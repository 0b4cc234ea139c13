/*
 * Turns each scan problem into a text for the user and into two decisions about how it counts. The
 * three functions depend on nothing but their arguments. Two of them are switches without a
 * default, so a compiler that warns about unhandled enumerators points to the places a new problem
 * must be added.
 */
#include "media/ScanProblem.h"

#include "base/SystemError.h"

#include "base/SystemError.h"

#include <QCoreApplication>

// `systemError` is used for the two unreadable kinds alone, where the system's own message is the
// text; the other kinds ignore it.
QString errorDescription(ScanProblem problem, int systemError)
{
    switch (problem) {
    case ScanProblem::unreadableFolder:
    case ScanProblem::unreadableFile: return Posix::systemError(systemError);
    case ScanProblem::destinationFolder:
        return QCoreApplication::translate("ScanProblem",
                                           "This is the folder the converted files go to: it is not searched");
    case ScanProblem::unreadableName:
        return QCoreApplication::translate("ScanProblem", "The file name cannot be read: rename it and add it again");
    case ScanProblem::unreadableFolderName:
        return QCoreApplication::translate(
            "ScanProblem", "The name of a folder that holds this file cannot be read: rename it and add it again");
    case ScanProblem::notRegularFile:
        return QCoreApplication::translate(
            "ScanProblem", "This is not a regular file (it is a pipe, socket or device) and cannot be converted");
    case ScanProblem::playlist:
        return QCoreApplication::translate("ScanProblem",
                                           "This is a playlist, which only names other files: add those files instead");
    case ScanProblem::notLocalFile:
        return QCoreApplication::translate("ScanProblem",
                                           "This is not a file on this computer: open its share in "
                                           "the file manager, so it is mounted, or copy the file here");
    }
    // Reached only by a value outside the enumerators, which gets an empty text.
    return {};
}

bool failsAsItem(ScanProblem problem, bool givenDirectly)
{
    switch (problem) {
    case ScanProblem::unreadableName:
    case ScanProblem::unreadableFolderName: return true;
    // A pipe met while searching a folder is passed over, but one the user named is shown as
    // failed. The same holds for an unreadable file below.
    case ScanProblem::notRegularFile: return givenDirectly;
    case ScanProblem::playlist:
    case ScanProblem::unreadableFolder:
    case ScanProblem::destinationFolder:
    case ScanProblem::notLocalFile: return false;
    case ScanProblem::unreadableFile: return givenDirectly;
    }
    return true;
}

// A playlist holds no media of its own, so leaving it out loses nothing that was asked for.
bool missesWhatWasAsked(ScanProblem problem)
{
    return problem != ScanProblem::playlist;
}
