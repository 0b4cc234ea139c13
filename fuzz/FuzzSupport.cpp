/*
 * Sets up one fuzzing process and gives its targets checked file writing, cleanup and property
 * checks. start() must come first, since it creates the application object and the scratch folder
 * that scratchFolder() hands out. Failed checks go through require(), which aborts, so the exit
 * handler that empties and deletes the scratch folder does not run then.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QCoreApplication *application = nullptr;
QTemporaryDir *scratch = nullptr;

void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

// Adds the owner's rights and keeps the other permission bits: 0500 becomes 0700. Returning 0
// keeps nftw walking even after a chmod that failed.
int openUp(const char *path, const struct stat *status, int kind, FTW *)
{
    if (kind == FTW_D || kind == FTW_DNR)
        ::chmod(path, (status->st_mode & 07777) | S_IRWXU);
    return 0;
}

int removeEntry(const char *path, const struct stat *, int kind, FTW *level)
{
    if (level->level == 0)
        return 0; // the folder itself stays
    if (kind == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

} // namespace

namespace Fuzz {

void start(int *argc, char ***argv)
{
    qInstallMessageHandler(dropMessage);
    application = new QCoreApplication(*argc, *argv);
    scratch = new QTemporaryDir(QDir::temp().filePath(QStringLiteral("pelorin-fuzz-XXXXXX")));
    require(scratch->isValid(), "a scratch folder");
    std::atexit([] {
        emptyFolder(scratch->path());
        delete scratch;
    });
}

const QString &scratchFolder()
{
    static const QString path = scratch->path();
    return path;
}

void writeFile(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a writable scratch file");
    require(file.write(bytes.data(), bytes.size()) == bytes.size(), "a complete scratch file");
}

// Walks the tree twice: first from the top down to open up folders, then from the bottom up to
// remove the contents, since rmdir needs an empty folder.
void emptyFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    ::nftw(path.constData(), openUp, 16, FTW_PHYS);
    ::nftw(path.constData(), removeEntry, 16, FTW_PHYS | FTW_DEPTH);
}

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

} // namespace Fuzz
