/*
 * Picks a command by its first argument and carries it out. run decodes the arguments, answers
 * help and version itself and looks the rest up in the table of commands(). runCommand then checks
 * the command line and supplies the key, so the functions here use required options and key
 * pointers without asking again. They print their result on standard output and errors on standard
 * error, and return an exit code. The work on manifests, seals and archives is left to
 * ReleaseManifest, UpdateSignature, BundleSeal and ReleaseArchive.
 */
#include "PublishCommands.h"

#include "Command.h"
#include "CommandOutput.h"
#include "PrivateKeyFile.h"
#include "ReleaseArchive.h"
#include "ReleaseManifest.h"
#include "base/SystemError.h"
#include "core/BundleSeal.h"
#include "core/StrictBase64.h"
#include "core/UpdateManifest.h"
#include "core/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace PublishCommands {
namespace {

// Shared by keygen and public-key, so both print the same base64 line for the same key.
int printPublicKey(const PrivateKey &key)
{
    const auto publicKey = ReleaseManifest::publicKeyOf(key);
    if (!publicKey) {
        printError(publicKey.error().errorDescription());
        return failed;
    }
    return printResult(QString::fromLatin1(StrictBase64::encode(publicKey->bytes())) + u'\n');
}

int keygen(const Invocation &invocation)
{
    auto fresh = UpdateSignature::newPrivateKey();
    if (!fresh) {
        printError(fresh.error().errorDescription());
        return failed;
    }
    const auto key = PrivateKey::fromBytes(*fresh);
    // Wiped before key is tested, so that it also happens when the length was wrong. PrivateKey
    // holds its own copy and wipes that itself.
    sodium_memzero(fresh->data(), size_t(fresh->size()));
    if (!key) {
        printError(tr("The new private key is not 32 bytes long"));
        return failed;
    }
    const QString path = invocation.value(QStringLiteral("out"));
    if (const auto created = PrivateKeyFile::create(path, *key); !created) {
        printError(created.error().errorDescription());
        return failed;
    }
    // On standard error, so that standard output carries the public key alone and can be
    // redirected.
    write(stderr,
          tr("Wrote the private key to %1. Keep it secret; the public key below is the value of "
             "the application's \"PelorinUpdateKey\":\n")
              .arg(path));
    // If this fails the key file stays, and the public-key command can print the value from it.
    return printPublicKey(*key);
}

std::optional<QString> checkMinimumSystem(const QCommandLineParser &parser)
{
    // split keeps empty pieces, so 2..36 is tested as 2, an empty text and 36, and every piece has
    // to pass decimal.
    const QStringList pieces = parser.value(QStringLiteral("minimum-system")).split(u'.');
    if (!std::all_of(pieces.cbegin(), pieces.cend(),
                     [](const QString &piece) { return ReleaseManifest::decimal(piece).has_value(); }))
        return tr("--minimum-system needs dotted whole numbers that fit 64 bits, such as 2.36");
    return std::nullopt;
}

std::optional<QString> checkManifestArguments(const QCommandLineParser &parser)
{
    const QString version = parser.value(QStringLiteral("version"));
    if (version.isEmpty() || ReleaseManifest::hasControlCharacter(version))
        return tr("--version needs a version text without control characters");
    const auto build = ReleaseManifest::decimal(parser.value(QStringLiteral("build")));
    if (!build || *build <= 0)
        return tr("--build needs a whole number from 1 up that fits 64 bits");
    return checkMinimumSystem(parser);
}

// The notes the command was given, if any.
std::expected<std::optional<QString>, CoreError> readNotes(const Invocation &invocation)
{
    // Three outcomes: no option gives an empty optional, a file that was read gives its text, and
    // a failed read is an error, not the same as having no notes.
    if (!invocation.isSet(QStringLiteral("notes")))
        return std::optional<QString>();
    auto notes = ReleaseManifest::readNotes(invocation.value(QStringLiteral("notes")));
    if (!notes)
        return std::unexpected(notes.error());
    return std::optional<QString>(*std::move(notes));
}

int manifest(const Invocation &invocation)
{
    UpdateManifest manifest;
    manifest.version = invocation.value(QStringLiteral("version"));
    // Cannot be empty: checkManifestArguments parsed the same text before the command ran.
    manifest.build = *ReleaseManifest::decimal(invocation.value(QStringLiteral("build")));
    manifest.minimumSystem = invocation.value(QStringLiteral("minimum-system"));
    auto notes = readNotes(invocation);
    if (!notes) {
        printError(notes.error().errorDescription());
        return failed;
    }
    manifest.notes = *std::move(notes);
    const auto json = ReleaseManifest::signedManifest(manifest, invocation.positional(0), *invocation.privateKey);
    if (!json) {
        printError(json.error().errorDescription());
        return failed;
    }
    return printResult(QString::fromUtf8(*json));
}

// Zips the app into a hidden file in `folder` and returns its path; the file goes with `file`.
std::expected<QString, CoreError> writeReleaseArchive(const QString &app, const QString &folder, qint64 build,
                                                      QFile &file)
{
    // Build 42 in process 1234 gives .Pelorin-42.zip.1234. It lies in the output folder because
    // release gives it its final name with link, which cannot cross file systems.
    const QString path = folder + QStringLiteral("/.Pelorin-%1.zip.%2").arg(build).arg(::getpid());
    file.setFileName(path);
    if (!file.open(QIODevice::NewOnly | QIODevice::ReadWrite))
        return std::unexpected(CoreError{tr("Could not create %1: %2").arg(path, file.errorString())});
    // The archive is written through the raw descriptor, past QFile, which has nothing buffered of
    // its own.
    if (const auto written = ReleaseArchive::write(app, file.handle(), path); !written)
        return std::unexpected(written.error());
    // The contents are synced before release gives the file its final name.
    if (::fsync(file.handle()) != 0)
        return std::unexpected(CoreError{tr("Could not write %1: %2").arg(path, Posix::systemError(errno))});
    file.close();
    return path;
}

// The order matters: the app's manifest and the notes are read before the output folder is made,
// the manifest is signed for the finished zip, and the published names appear last.
int release(const Invocation &invocation)
{
    const QString app = QDir::cleanPath(invocation.positional(0));
    const QString out = QDir::cleanPath(invocation.value(QStringLiteral("out")));
    auto manifest = ReleaseManifest::fromApp(app);
    if (!manifest) {
        printError(manifest.error().errorDescription());
        return failed;
    }
    manifest->minimumSystem = invocation.value(QStringLiteral("minimum-system"));
    auto notes = readNotes(invocation);
    if (!notes) {
        printError(notes.error().errorDescription());
        return failed;
    }
    manifest->notes = *std::move(notes);

    if (!QDir().mkpath(out)) {
        printError(tr("Could not create the folder %1").arg(out));
        return failed;
    }
    const QString archive = out + QStringLiteral("/Pelorin-%1.zip").arg(manifest->build);
    // exists follows links and is false for a dangling one, so isSymLink catches that. link below
    // refuses a taken name as well; asking here spares the zipping.
    if (QFileInfo::exists(archive) || QFileInfo(archive).isSymLink()) {
        printError(tr("%1 exists already: a published build is never written over").arg(archive));
        return failed;
    }
    QFile partial;
    // Runs on success too: by then the archive is a second name of the same file, and removing the
    // hidden one leaves it whole.
    const auto cleanUp = qScopeGuard([&partial] {
        if (!partial.fileName().isEmpty())
            QFile::remove(partial.fileName());
    });
    const auto written = writeReleaseArchive(app, out, manifest->build, partial);
    if (!written) {
        printError(written.error().errorDescription());
        return failed;
    }
    const auto json = ReleaseManifest::signedManifest(*manifest, *written, *invocation.privateKey);
    if (!json) {
        printError(json.error().errorDescription());
        return failed;
    }
    // The archive first and without overwriting, so latest.json never names a missing archive.
    if (::link(QFile::encodeName(*written).constData(), QFile::encodeName(archive).constData()) != 0) {
        printError(tr("Could not create %1: %2").arg(archive, Posix::systemError(errno)));
        return failed;
    }
    // QSaveFile writes to a temporary file and replaces latest.json at commit, so a failure before
    // that leaves the old one as it was. The new archive stays in place.
    QSaveFile latest(out + QStringLiteral("/latest.json"));
    if (!latest.open(QIODevice::WriteOnly) || latest.write(*json) != json->size() || !latest.commit()) {
        printError(tr("Could not write %1: %2").arg(latest.fileName(), latest.errorString()));
        return failed;
    }
    return printResult(tr("Released version %1 (build %2):\n  %3\n  %4\n")
                           .arg(manifest->version)
                           .arg(manifest->build)
                           .arg(archive, latest.fileName()));
}

int verify(const Invocation &invocation)
{
    const QString path = invocation.positional(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(tr("Could not read %1: %2").arg(path, file.errorString()));
        return failed;
    }
    // One byte more than a manifest may have is enough to tell that it is too large.
    const QByteArray body = file.read(UpdateSignature::maximumManifestSize + 1);
    // read may hand back a short or empty body on an error, which must be told as a read failure
    // and not as a bad signature.
    if (file.error() != QFileDevice::NoError) {
        printError(tr("Could not read %1: %2").arg(path, file.errorString()));
        return failed;
    }
    const auto opened = UpdateSignature::open(body, *invocation.publicKey);
    if (!opened) {
        printError(tr("%1: %2").arg(path, opened.error().errorDescription()));
        return failed;
    }
    return printResult(
        tr("Verified: version %1, build %2\n").arg(opened->manifest().version).arg(opened->manifest().build));
}

int seal(const Invocation &invocation)
{
    const QString app = invocation.positional(0);
    // No null test: the table asks for KeyNeed::privateKey, so runCommand has set the pointer.
    if (const auto sealed = BundleSeal::seal(app, invocation.privateKey->bytes()); !sealed) {
        printError(sealed.error().errorDescription());
        return failed;
    }
    return printResult(tr("Sealed %1\n").arg(app));
}

int verifySeal(const Invocation &invocation)
{
    const QString app = invocation.positional(0);
    if (const auto checked = BundleSeal::check(app, invocation.publicKey->bytes()); !checked) {
        printError(checked.error().errorDescription());
        return failed;
    }
    return printResult(tr("Verified: %1\n").arg(app));
}

// Ties each command to its options, argument count, key, check and function, in the field order of
// Command. The key has to fit the function: one that dereferences privateKey would get null under
// KeyNeed::none or KeyNeed::publicKey. Option names must match those the function asks for, and an
// option is required unless its third value is false, as for notes.
const QList<Command> &commands()
{
    static const QList<Command> list{
        {QStringLiteral("keygen"), {{QStringLiteral("out"), QStringLiteral("FILE")}}, 0, KeyNeed::none, {}, keygen},
        {QStringLiteral("public-key"),
         {{keyOption, QStringLiteral("FILE")}},
         0,
         KeyNeed::privateKey,
         {},
         [](const Invocation &invocation) { return printPublicKey(*invocation.privateKey); }},
        {QStringLiteral("manifest"),
         {{keyOption, QStringLiteral("FILE")},
          {QStringLiteral("version"), QStringLiteral("V")},
          {QStringLiteral("build"), QStringLiteral("N")},
          {QStringLiteral("minimum-system"), QStringLiteral("M")},
          {QStringLiteral("notes"), QStringLiteral("FILE"), false}},
         1,
         KeyNeed::privateKey,
         checkManifestArguments,
         manifest},
        {QStringLiteral("release"),
         {{keyOption, QStringLiteral("FILE")},
          {QStringLiteral("minimum-system"), QStringLiteral("M")},
          {QStringLiteral("out"), QStringLiteral("DIR")},
          {QStringLiteral("notes"), QStringLiteral("FILE"), false}},
         1,
         KeyNeed::privateKey,
         checkMinimumSystem,
         release},
        {QStringLiteral("verify"), {{publicKeyOption, QStringLiteral("BASE64")}}, 1, KeyNeed::publicKey, {}, verify},
        {QStringLiteral("seal"), {{keyOption, QStringLiteral("FILE")}}, 1, KeyNeed::privateKey, {}, seal},
        {QStringLiteral("verify-seal"),
         {{publicKeyOption, QStringLiteral("BASE64")}},
         1,
         KeyNeed::publicKey,
         {},
         verifySeal},
    };
    return list;
}

} // namespace

int run(const QByteArrayList &rawArguments)
{
    // A name that is not UTF-8 would reach the files as something else, so it is refused whole.
    QStringList arguments;
    for (qsizetype i = 0; i < rawArguments.size(); ++i) {
        // Stateless, so a sequence cut off at the end of an argument is an error instead of being
        // kept for a next call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        arguments.append(decoder(rawArguments.at(i)));
        // Asked after append, because the decoding takes place when the result becomes a QString.
        // In the message the program name counts as 0, so the command itself is argument 1.
        if (decoder.hasError())
            return usage(tr("argument %1 is not valid UTF-8 text").arg(i));
    }
    // value gives an empty text past the end, so a call without arguments reaches the "no command
    // given" case below.
    const QString command = arguments.value(1);
    // Only in first place; a --help after a command name is answered by runCommand.
    if (command == u"--help" || command == u"-h" || command == u"help")
        return write(stdout, usageText()) ? success : failed;
    if (command == u"--version" || command == u"-v")
        return printResult(QStringLiteral("pelorin-publish %1\n").arg(QCoreApplication::applicationVersion()));
    if (command.isEmpty())
        return usage(tr("no command given"));
    const auto &list = commands();
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Command &c) { return c.name == command; });
    if (found == list.cend())
        return usage(tr("unknown command \"%1\"").arg(command));
    // The parser expects a program name first; the command takes its place.
    return runCommand(*found, arguments.mid(1));
}

} // namespace PublishCommands
