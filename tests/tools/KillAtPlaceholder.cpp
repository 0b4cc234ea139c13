// Loaded into pelorin-cli by the tests through LD_PRELOAD: the process is killed outright at the
// moment it would rename a finished part file over the empty placeholder that claims its final
// name, as a crash between those two steps would leave things.
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPartFile(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return std::strstr(slash ? slash + 1 : path, ".pelorin-part-") != nullptr;
}

void killAtPlaceholder(const char *from, int toFolder, const char *to)
{
    struct stat target
    {};
    if (isPartFile(from) && !isPartFile(to) && ::fstatat(toFolder, to, &target, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(target.st_mode) && target.st_size == 0)
        ::kill(::getpid(), SIGKILL);
}

using RenameAt = int (*)(int, const char *, int, const char *);
using Rename = int (*)(const char *, const char *);

} // namespace

extern "C" {

int renameat(int fromFolder, const char *from, int toFolder, const char *to);
int rename(const char *from, const char *to);

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    killAtPlaceholder(from, toFolder, to);
    static const auto real = reinterpret_cast<RenameAt>(::dlsym(RTLD_NEXT, "renameat"));
    return real(fromFolder, from, toFolder, to);
}

int rename(const char *from, const char *to)
{
    killAtPlaceholder(from, AT_FDCWD, to);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
}
