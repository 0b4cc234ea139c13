#pragma once

#include "UpdateSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The application's names, icon and translations, set on the running QApplication.
void configureApplication();

// What the desktop program was asked on its command line: to print its help or its version and
// end without a window, or to open the window with the given files and folders.
struct DesktopCommandLine
{
    enum class Action { open, help, version };
    Action action = Action::open;
    QStringList paths;
};

// Reads the arguments after the program's name. "-h"/"--help" and "-v"/"--version" answer without
// a window; "--" makes every later argument a path, so a file named "--help" can be opened too.
DesktopCommandLine parseDesktopCommandLine(const QStringList &arguments);

// Command-line arguments as absolute file URLs, relative names taken from `currentFolder`; an
// address of another machine is kept as it is (the scanner reports it), anything that is no
// address is left out.
QList<QUrl> filesFromArguments(const QStringList &arguments, const QString &currentFolder);

// The arguments among `arguments` that a later launch cannot hand to the copy already running,
// as given: that copy takes only files on this computer, so addresses of other machines (and
// anything that names no file) would be lost there without a word.
QStringList argumentsNotPassedOn(const QStringList &arguments, const QString &currentFolder);

// The name this copy claims as the one copy of the session: `chosen` (the PELORIN_INSTANCE_ID
// variable) when it is a valid application id, else the bundle id. Tests give every run a name of
// its own, so a Pelorin the same user keeps open is no rival of theirs.
QString singleInstanceId(const QString &chosen);

// The whole life of the desktop application: hands the files to a running copy and ends, or
// opens the window with them and runs until quit, keeping itself up to date unless the package
// manager does. Returns the process's exit code.
int runApplication(int argc, char *argv[], UpdateSource updateSource);
