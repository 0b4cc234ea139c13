#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The application's names, icon and translations, set on the running QApplication.
void configureApplication();

// Command-line arguments as absolute file URLs, relative names taken from `currentFolder`;
// arguments that are not local files are left out.
QList<QUrl> filesFromArguments(const QStringList &arguments, const QString &currentFolder);

// The whole life of the desktop application: hands the files to a running copy and ends, or
// opens the window with them and runs until quit. Returns the process's exit code.
int runApplication(int argc, char *argv[]);
