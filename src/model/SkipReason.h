#pragma once

#include "media/ScanProblem.h"

// Why something that was added did not join the list, in the kinds whoever tells the user
// sums it up by (the description of each entry says it in full).
enum class SkipReason {
    notLocalFile, // an address of another machine or another kind
    unreadableFolder, // a folder that cannot be searched
    unreadableFile, // a media file that cannot be read
    destinationFolder, // where the outputs go, given as a folder to convert
    playlist, // names media files without being one
    notRegularFile, // named like media in a folder, but a pipe, socket or device
    notMedia, // found in a folder, named like media, but analysis found no audio or video
    unreadableCueSheet, // a cue sheet beside listed files that cannot be read
};

SkipReason skipReasonOf(ScanProblem problem);
