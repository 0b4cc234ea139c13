#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one application object for the run, a private scratch
// folder, and a quiet message handler (Qt's warnings about bad input are expected by the
// million and would only slow the run down).
namespace Fuzz {

// Once, from LLVMFuzzerInitialize.
void start(int *argc, char ***argv);

// A folder of this run only, removed when the run ends.
const QString &scratchFolder();

// Writes `bytes` to `path`, replacing what was there; aborts when it cannot.
void writeFile(const QString &path, QByteArrayView bytes);

// Empties `folder` whatever the input put there (folders without permissions, links),
// never following a link.
void emptyFolder(const QString &folder);

// A property every input must keep; a violation is reported and ends the run like a crash.
void require(bool holds, const char *what);

inline QByteArrayView bytesOf(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace Fuzz
