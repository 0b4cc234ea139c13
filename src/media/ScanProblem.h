#pragma once

#include <QString>

// Why a file the scanner found cannot become a file to analyse and convert.
enum class ScanProblem {
    unreadableName, // the file's own name is not valid UTF-8
    unreadableFolderName, // a folder on its path is not valid UTF-8
    notRegularFile, // given directly, but a pipe, socket or device
};

QString errorDescription(ScanProblem problem);
