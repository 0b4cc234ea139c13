/*
 * Puts a scan problem into translated words and decides whether it makes the file a failed item.
 * AppModel::scan asks failsAsItem first; the text then ends up in the item's failure status or in
 * the itemDropped signal.
 */
#include "media/ScanProblem.h"

#include <QCoreApplication>

QString errorDescription(ScanProblem problem)
{
    switch (problem) {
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
    }
    return {};
}

bool failsAsItem(ScanProblem problem, bool givenDirectly)
{
    switch (problem) {
    case ScanProblem::unreadableName:
    case ScanProblem::unreadableFolderName: return true;
    // The same pipe fails visibly when named directly but is passed over when a folder scan met
    // it.
    case ScanProblem::notRegularFile: return givenDirectly;
    case ScanProblem::playlist: return false;
    }
    // Reached only by a value outside the enumerators, which then counts as a failure.
    return true;
}
