#pragma once

#include <QString>

// A failure of a check, a download or an install; `message` is the sentence shown to the person,
// `kind` says what failed for code that must tell failures apart.
struct UpdateError
{
    enum class Kind {
        serverNotResponding, // no connection, a reset, or no complete answer in time
        invalidResponse, // the manifest is not a manifest, or too large
        serverError, // the server answered with an error status
        notSigned, // the manifest does not verify under this copy's key
        systemTooOld, // the build needs a newer C library
        downloadFailed, // the archive did not arrive (transport, too slow, not provided)
        mismatch, // the archive is not the one the manifest describes
        unreadableArchive, // the archive cannot be unpacked under the reader's rules
        notPelorinBuild, // the app inside is not Pelorin of the expected build
        invalidSeal, // the app inside does not verify under the key
        replaceFailed, // the running app folder could not be replaced
        installBusy, // another copy of Pelorin is replacing the same app folder right now
        fileSystem, // a file or folder of the staging area could not be made or read
    };

    Kind kind = Kind::fileSystem;
    QString message;

    QString errorDescription() const { return message; }
};
