// A part-file journal left by an earlier run, read at start to delete what it lists, finish
// what it says was finished and remove the empty folders it made. Only hidden part files may
// ever go, and a finished one only ever takes a name that was free, beside itself.
#include "FuzzSupport.h"

#include "model/PartFileJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

namespace {

// A fixed folder, so that the seeds can name the files in it.
const QString kFiles = QStringLiteral("/tmp/pelorin-fuzz-journal-files");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString journals = Fuzz::scratchFolder() + QStringLiteral("/journal");
    QDir().mkpath(journals);
    QDir().mkpath(kFiles);
    const QString partFile = kFiles + QStringLiteral("/.song.pelorin-part-1.mp3");
    const QString finished = kFiles + QStringLiteral("/song.mp3");
    const QString hidden = kFiles + QStringLiteral("/.hidden");
    for (const QString &path : {partFile, finished, hidden})
        Fuzz::writeFile(path, "x");

    Fuzz::writeFile(journals + QStringLiteral("/abandoned.json"), Fuzz::bytesOf(data, size));
    PartFileJournal journal(journals);
    const QStringList deleted = journal.recoverAbandoned();

    for (const QString &path : deleted)
        Fuzz::require(PartFileJournal::isPartFileName(QFileInfo(path).fileName()), "only part files deleted");
    Fuzz::require(QFile::exists(finished) && QFile::exists(hidden), "files that are no part files stay");
    for (const QString &output : journal.recoveredOutputs()) {
        Fuzz::require(QFileInfo(output).path() == kFiles && output != finished && output != hidden,
                      "a finished part file takes a free name beside itself");
        QFile::remove(output);
    }
    Fuzz::emptyFolder(journals);
    return 0;
}
