#pragma once

#include <QString>

// Why an app folder or an update archive is not one every client would install. The kind picks
// the sentence the application shows; the detail says exactly what is wrong, for the publisher.
struct UpdateBundleError
{
    enum class Kind {
        unreadableArchive, // the zip cannot be read, or breaks the reader's rules
        notPelorinBuild, // no Pelorin.app of the expected identifier, build and program
        invalidSeal, // the seal does not verify under the update key
        cannotWrite, // unpacking failed on this disk (full, read-only, an I/O error): `error`
    };

    Kind kind = Kind::unreadableArchive;
    QString detail;
    // The errno of cannotWrite.
    int error = 0;

    QString errorDescription() const { return detail; }
};
