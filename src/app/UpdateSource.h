#pragma once

// Who keeps the installed program up to date: the application itself (the app folder, through
// its updater) or the system's package manager (a distribution package), which leaves the
// application nothing to check, download or install.
enum class UpdateSource { application, packageManager };
