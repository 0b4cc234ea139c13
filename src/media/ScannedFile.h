#pragma once

#include <QList>
#include <QUrl>

#include <optional>

// A media file found by the scanner, with the folder (as the user gave it) it was found under.
struct ScannedFile
{
    QUrl url;
    std::optional<QUrl> baseFolder; // absent when the user gave the file itself

    friend bool operator==(const ScannedFile &, const ScannedFile &) = default;
};
