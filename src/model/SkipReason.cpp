#include "model/SkipReason.h"

SkipReason skipReasonOf(ScanProblem problem)
{
    switch (problem) {
    case ScanProblem::notLocalFile: return SkipReason::notLocalFile;
    case ScanProblem::unreadableFolder: return SkipReason::unreadableFolder;
    case ScanProblem::destinationFolder: return SkipReason::destinationFolder;
    case ScanProblem::playlist: return SkipReason::playlist;
    case ScanProblem::notRegularFile: return SkipReason::notRegularFile;
    // Names that cannot be read fail as items rather than being skipped; they cannot be
    // read all the same.
    case ScanProblem::unreadableName:
    case ScanProblem::unreadableFolderName:
    case ScanProblem::unreadableFile: return SkipReason::unreadableFile;
    }
    return SkipReason::unreadableFile;
}
