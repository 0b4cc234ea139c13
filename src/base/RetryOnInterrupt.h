#pragma once

#include <cerrno>

namespace Posix {

// Calls `call` again for as long as it fails with EINTR (a signal arrived before it could do
// anything), and returns its first other result; errno stays as the call left it. The call
// computes its own arguments each time, so a timeout can shrink between attempts.
template<typename Call>
auto retryOnInterrupt(Call &&call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

} // namespace Posix
