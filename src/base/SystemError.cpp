/*
 * Turns an errno value into text, decoded from the locale's encoding.
 */
#include "base/SystemError.h"

#include <cstring>

namespace Posix {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace Posix
