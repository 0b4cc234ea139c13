#pragma once

#include <QString>

namespace Posix {

// The system's description of an errno value, in the user's language.
QString systemError(int error);

} // namespace Posix
