// Built into every program of a ThreadSanitizer build only (cmake/CompileSettings.cmake).
//
// QProcess starts a child with clone(CLONE_VM | CLONE_VFORK): until it runs its program the
// child lives in the parent's memory and on the starting thread's sanitizer state, while the
// starting thread waits. g++ 12's sanitizer runtime treats every clone() as a fork: it takes
// all its own locks before, and releases them once in the child and once more in the parent.
// With the memory shared, the child's release is already the parent's, so the parent's second
// one can release a lock another thread took in between (the runtime then fails its own
// check, sanitizer_mutex.h:301, and the program exits with 66). And the child switches on the
// ignores meant for a child of a multithreaded fork, which stay on the starting thread for
// good: from the first start on, the sanitizer no longer sees that thread's releases and
// reports races on everything the thread handed over before.
//
// Such a child only resets a signal, closes descriptors and runs its program: nothing for the
// sanitizer to follow. So those clones go straight to the C library; every other clone still
// goes through the sanitizer.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

namespace {

using CloneFunction = int (*)(int (*)(void *), void *, int, void *, ...);

CloneFunction systemClone()
{
    static const CloneFunction function = [] {
        void *const library = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return reinterpret_cast<CloneFunction>(::dlsym(library, "clone"));
    }();
    return function;
}

// The sanitizer's own clone, which the program's definition below hides.
CloneFunction sanitizerClone()
{
    static const CloneFunction function = reinterpret_cast<CloneFunction>(::dlsym(RTLD_NEXT, "clone"));
    return function;
}

} // namespace

extern "C" int clone(int (*function)(void *), void *stack, int flags, void *argument, ...) noexcept
{
    // The optional arguments, read as the C library reads them: only the flags given say which
    // of them the caller passed.
    va_list optional;
    va_start(optional, argument);
    auto *const parentTid = va_arg(optional, pid_t *);
    void *const tls = va_arg(optional, void *);
    auto *const childTid = va_arg(optional, pid_t *);
    va_end(optional);

    constexpr int sharesMemoryUntilItRuns = CLONE_VM | CLONE_VFORK;
    const CloneFunction target =
        (flags & sharesMemoryUntilItRuns) == sharesMemoryUntilItRuns ? systemClone() : sanitizerClone();
    return target(function, stack, flags, argument, parentTid, tls, childTid);
}
