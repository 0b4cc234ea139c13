#pragma once

#include <QString>

#include <cstdio>

// What pelorin-publish says: its texts, its results on standard output, its errors and usage on
// standard error.
namespace PublishCommands {

// A text of pelorin-publish, translated.
QString tr(const char *text);
// False when the text did not reach its destination whole (a full disk, a closed pipe).
bool write(FILE *stream, const QString &text);
// "pelorin-publish: TEXT" on standard error.
void printError(const QString &text);
// The result of a command goes to the standard output; when it cannot be written the command failed.
int printResult(const QString &text);
QString usageText();
// The problem and the usage on standard error; the exit code of a usage error.
int usage(const QString &problem);

} // namespace PublishCommands
