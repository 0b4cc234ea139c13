// A part-file journal left by an earlier run, read at start to delete what it lists. Only
// hidden part files may ever go, whatever the journal says.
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
    Fuzz::emptyFolder(journals);
    return 0;
}
