/*
 * Turns texts into UTF-8 on a stdio stream and reports whether they got out whole. Results go
 * through printResult, where a failed write becomes the exit status; problems go to standard
 * error, and a failure to write there is ignored because nowhere is left to report it. printError
 * adds the line feed itself, while callers of write and printResult put it in the text.
 */
#include "CommandOutput.h"

#include "PublishCommands.h"
#include "base/SystemError.h"

#include <QCoreApplication>

#include <cerrno>

namespace PublishCommands {

QString tr(const char *text)
{
    return QCoreApplication::translate("pelorin-publish", text);
}

bool write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    // fwrite may only fill the buffer, so a full disk can show up first at fflush, which therefore
    // runs even after a short write. An empty text compares 0 with 0 and succeeds.
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

void printError(const QString &text)
{
    write(stderr, QStringLiteral("pelorin-publish: ") + text + u'\n');
}

int printResult(const QString &text)
{
    if (write(stdout, text))
        return success;
    // Taken at once, since tr and the second write may change errno.
    const int error = errno;
    printError(tr("Could not write the output: %1").arg(Posix::systemError(error)));
    return failed;
}

QString usageText()
{
    // Written by hand: a command or option changed in commands() has to be changed here too.
    return tr("Usage:\n"
              "  pelorin-publish keygen --out FILE\n"
              "      Writes a new private key to FILE (mode 0600, never over an existing file) and prints\n"
              "      its public key, the value of the application's \"PelorinUpdateKey\".\n"
              "  pelorin-publish public-key --key FILE\n"
              "      Prints the public key of a private key file.\n"
              "  pelorin-publish manifest --key FILE --version V --build N --minimum-system M [--notes FILE] ARCHIVE\n"
              "      Checks that ARCHIVE is a zip of Pelorin.app of build N sealed with the key, then prints\n"
              "      the signed update manifest (latest.json) for it.\n"
              "  pelorin-publish release --key FILE --minimum-system M --out DIR [--notes FILE] APP\n"
              "      Zips the sealed app folder APP as Pelorin.app, checks the archive exactly as the\n"
              "      application will, and writes DIR/Pelorin-BUILD.zip (never over an existing one) and\n"
              "      DIR/latest.json, ready to upload. Version and build come from APP's Info.plist.\n"
              "  pelorin-publish verify --public-key BASE64 MANIFEST\n"
              "      Checks the signature of a manifest.\n"
              "  pelorin-publish seal --key FILE APP\n"
              "      Writes APP/Contents/_CodeSignature, the signed list of every file of the bundle.\n"
              "  pelorin-publish verify-seal --public-key BASE64 APP\n"
              "      Checks the seal of a bundle, strictly and deeply.\n"
              "  pelorin-publish --help | --version\n"
              "\n"
              "Exit status: 0 done or verified, 1 failed or not verified, 2 usage error.\n");
}

// Returns the exit code so that a caller can report the problem and leave in one statement.
int usage(const QString &problem)
{
    printError(problem);
    write(stderr, usageText());
    return usageError;
}

} // namespace PublishCommands
