#pragma once

#include "media/ScanProblem.h"

#include <QList>
#include <QUrl>

#include <optional>

// A media file found by the scanner, with the folder (as the user gave it) it was found under.
struct ScannedFile
{
    QUrl url;
    std::optional<QUrl> baseFolder; // absent when the user gave the file itself
    // Present for a file that must be reported but can be neither analysed nor converted;
    // its `url` then still names it, byte for byte.
    std::optional<ScanProblem> problem;
    int systemError = 0; // for an unreadable folder or file: why

    friend bool operator==(const ScannedFile &, const ScannedFile &) = default;
};
