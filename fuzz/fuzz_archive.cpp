// A downloaded update archive: unpacked into a scratch folder with the limits of the real
// staging, then the app folder inside checked as before an installation.
#include "FuzzSupport.h"
#include "UpdateEntryPoints.h"

#include <QDir>
#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const UpdatePublicKey key = UpdateEntryPoints::fuzzKey();
    static const QString stage = [] {
        const QString folder = Fuzz::scratchFolder() + QStringLiteral("/stage");
        QDir().mkpath(folder);
        return folder;
    }();
    static const QString outside = [] {
        const QString folder = Fuzz::scratchFolder() + QStringLiteral("/outside");
        QDir().mkpath(folder);
        return folder;
    }();

    const int fd = ::memfd_create("archive", MFD_CLOEXEC);
    Fuzz::require(fd >= 0, "a memory file for the archive");
    Fuzz::require(::write(fd, data, size) == ssize_t(size), "the archive in memory");
    // The build the seed app folder carries.
    UpdateEntryPoints::stageArchive(fd, stage, 2, key);
    ::close(fd);

    // Nothing ever lands beside the staging folder.
    Fuzz::require(QDir(outside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  "nothing written outside the staging folder");
    Fuzz::emptyFolder(stage);
    return 0;
}
