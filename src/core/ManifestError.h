#pragma once

#include <QString>

// Why a manifest body was not accepted. tooLarge and malformed mean the server sent something
// that is not a manifest; notSigned means its signature is missing or does not verify.
struct ManifestError
{
    enum class Kind { tooLarge, malformed, notSigned };

    Kind kind;
    QString description;

    QString errorDescription() const { return description; }
};
