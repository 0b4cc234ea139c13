#include "PublishCommands.h"

#include "PrivateKeyFile.h"
#include "ReleaseArchive.h"
#include "base/FileDescriptor.h"
#include "base/RemoveTree.h"
#include "base/SystemError.h"
#include "core/BundleSeal.h"
#include "core/PropertyList.h"
#include "core/StrictBase64.h"
#include "core/UpdateBundle.h"
#include "core/UpdateManifest.h"
#include "core/UpdatePublicKey.h"
#include "core/UpdateSignature.h"
#include "core/VersionNumber.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

namespace PublishCommands {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("pelorin-publish", text);
}

// False when the text did not reach its destination whole (a full disk, a closed pipe).
bool write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

void printError(const QString &text)
{
    write(stderr, QStringLiteral("pelorin-publish: ") + text + u'\n');
}

// The result of a command goes to the standard output; when it cannot be written the command failed.
int printResult(const QString &text)
{
    if (write(stdout, text))
        return success;
    const int error = errno;
    printError(tr("Could not write the output: %1").arg(Posix::systemError(error)));
    return failed;
}

QString usageText()
{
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

int usage(const QString &problem)
{
    printError(problem);
    write(stderr, usageText());
    return usageError;
}

struct Option
{
    QString name;
    QString valueName;
    bool required = true;
};

// What the shared prologue hands a command: its checked command line and the key it asked for.
struct Invocation
{
    const QCommandLineParser &parser;
    const PrivateKey *privateKey = nullptr;
    const UpdatePublicKey *publicKey = nullptr;

    QString value(const QString &name) const { return parser.value(name); }
    bool isSet(const QString &name) const { return parser.isSet(name); }
    QString positional(int index) const { return parser.positionalArguments().value(index); }
};

enum class KeyNeed { none, privateKey, publicKey };

struct Command
{
    QString name;
    QList<Option> options;
    int positionalCount = 0;
    KeyNeed key = KeyNeed::none;
    // Checks the values of the options before anything is read; a text is a usage error.
    std::function<std::optional<QString>(const QCommandLineParser &)> checkArguments;
    std::function<int(const Invocation &)> run;
};

const QString keyOption = QStringLiteral("key");
const QString publicKeyOption = QStringLiteral("public-key");

// Every command starts here: the options are parsed, each given at most once, the required
// ones present, the option values checked, and the key the command needs read and validated.
int runCommand(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    for (const Option &option : command.options)
        parser.addOption(QCommandLineOption(option.name, QString(), option.valueName));
    parser.addOption(QCommandLineOption(QStringLiteral("help")));
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return write(stdout, usageText()) ? success : failed;
    if (parser.positionalArguments().size() != command.positionalCount)
        return usage(QCoreApplication::translate("pelorin-publish", "%1 takes %n argument(s) besides its options",
                                                 nullptr, command.positionalCount)
                         .arg(command.name));
    for (const Option &option : command.options) {
        if (parser.values(option.name).size() > 1)
            return usage(tr("--%1 is given more than once").arg(option.name));
        if (option.required && !parser.isSet(option.name))
            return usage(tr("%1 needs --%2").arg(command.name, option.name));
    }
    if (command.checkArguments) {
        if (const auto problem = command.checkArguments(parser))
            return usage(*problem);
    }

    std::optional<PrivateKey> privateKey;
    std::optional<UpdatePublicKey> publicKey;
    if (command.key == KeyNeed::privateKey) {
        auto read = PrivateKeyFile::read(parser.value(keyOption));
        if (!read) {
            printError(read.error().errorDescription());
            return failed;
        }
        privateKey.emplace(std::move(*read));
    } else if (command.key == KeyNeed::publicKey) {
        auto decoded = UpdatePublicKey::fromBase64(parser.value(publicKeyOption).toUtf8());
        if (!decoded)
            return usage(tr("--public-key needs the base64 of a valid 32-byte public key: %1")
                             .arg(decoded.error().errorDescription()));
        publicKey = *std::move(decoded);
    }
    return command.run({parser, privateKey ? &*privateKey : nullptr, publicKey ? &*publicKey : nullptr});
}

std::expected<UpdatePublicKey, CoreError> publicKeyOf(const PrivateKey &key)
{
    const auto bytes = UpdateSignature::publicKey(key.bytes());
    if (!bytes)
        return std::unexpected(bytes.error());
    return UpdatePublicKey::fromBytes(*bytes);
}

int printPublicKey(const PrivateKey &key)
{
    const auto publicKey = publicKeyOf(key);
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
    write(stderr,
          tr("Wrote the private key to %1. Keep it secret; the public key below is the value of "
             "the application's \"PelorinUpdateKey\":\n")
              .arg(path));
    return printPublicKey(*key);
}

// Whole numbers as the publisher types them, read by the parser the application uses.
std::optional<qint64> decimal(const QString &text)
{
    return VersionNumber::decimal(text);
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

std::optional<QString> checkMinimumSystem(const QCommandLineParser &parser)
{
    const QStringList pieces = parser.value(QStringLiteral("minimum-system")).split(u'.');
    if (!std::all_of(pieces.cbegin(), pieces.cend(), [](const QString &piece) { return decimal(piece).has_value(); }))
        return tr("--minimum-system needs dotted whole numbers that fit 64 bits, such as 2.36");
    return std::nullopt;
}

std::optional<QString> checkManifestArguments(const QCommandLineParser &parser)
{
    const QString version = parser.value(QStringLiteral("version"));
    if (version.isEmpty() || hasControlCharacter(version))
        return tr("--version needs a version text without control characters");
    const auto build = decimal(parser.value(QStringLiteral("build")));
    if (!build || *build <= 0)
        return tr("--build needs a whole number from 1 up that fits 64 bits");
    return checkMinimumSystem(parser);
}

std::expected<std::optional<QString>, CoreError> readNotes(const Invocation &invocation)
{
    if (!invocation.isSet(QStringLiteral("notes")))
        return std::optional<QString>();
    const QString notesPath = invocation.value(QStringLiteral("notes"));
    QFile notesFile(notesPath);
    if (!notesFile.open(QIODevice::ReadOnly))
        return std::unexpected(
            CoreError{tr("Could not read the notes %1: %2").arg(notesPath, notesFile.errorString())});
    const QByteArray bytes = notesFile.readAll();
    if (notesFile.error() != QFileDevice::NoError)
        return std::unexpected(
            CoreError{tr("Could not read the notes %1: %2").arg(notesPath, notesFile.errorString())});
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString notes = decoder(bytes);
    if (decoder.hasError())
        return std::unexpected(CoreError{tr("The notes %1 are not UTF-8 text").arg(notesPath)});
    return std::optional<QString>(std::move(notes));
}

// Size, digest and contents all come from one open file, so they describe the same bytes.
std::expected<void, CoreError> describeArchive(const QString &path, qint64 build, const UpdatePublicKey &key,
                                               UpdateManifest &manifest)
{
    const auto systemError = [&] {
        return std::unexpected(CoreError{tr("Could not read %1: %2").arg(path, Posix::systemError(errno))});
    };
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.isValid())
        return systemError();
    struct stat status
    {};
    if (::fstat(fd.get(), &status) != 0)
        return systemError();
    if (!S_ISREG(status.st_mode) || status.st_size <= 0)
        return std::unexpected(CoreError{tr("%1 is not a file with content").arg(path)});

    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return std::unexpected(CoreError{tr("Could not read %1: %2").arg(path, file.errorString())});
    const auto digest = UpdateSignature::sha256(file, path);
    if (!digest)
        return std::unexpected(digest.error());
    if (file.pos() != status.st_size)
        return std::unexpected(CoreError{tr("%1 changed while it was being read").arg(path)});
    file.close();

    // Unpacked and checked exactly as every client will, with the same reader, rules and limits.
    QTemporaryDir staging;
    if (!staging.isValid())
        return std::unexpected(CoreError{tr("Could not create a temporary folder: %1").arg(staging.errorString())});
    // Removed without following a link and however deep the archive's tree: a removal by path
    // leaves a tree deeper than PATH_MAX behind.
    staging.setAutoRemove(false);
    const auto removeStaging = qScopeGuard([&staging] { Posix::removeTree(staging.path()); });
    if (const auto checked = UpdateBundle::unpack(fd.get(), staging.path(), build, key); !checked) {
        // A full or failing temporary folder is no fault of the archive: said as what it is.
        if (checked.error().kind == UpdateBundleError::Kind::cannotWrite)
            return std::unexpected(CoreError{tr("Could not unpack the update into %1: %2")
                                                 .arg(staging.path(), Posix::systemError(checked.error().error))});
        return std::unexpected(CoreError{tr("%1: %2").arg(path, checked.error().errorDescription())});
    }
    manifest.size = status.st_size;
    manifest.sha256 = *digest;
    return {};
}

// The signed manifest (latest.json) for the archive at `archivePath`, whose size and digest it
// takes, after the archive passed every check a client makes.
std::expected<QByteArray, CoreError> signedManifest(UpdateManifest manifest, const QString &archivePath,
                                                    const PrivateKey &privateKey)
{
    const auto publicKey = publicKeyOf(privateKey);
    if (!publicKey)
        return std::unexpected(publicKey.error());
    if (const auto described = describeArchive(archivePath, manifest.build, *publicKey, manifest); !described)
        return std::unexpected(described.error());
    const auto signedOne = UpdateSignature::sign(manifest, privateKey.bytes());
    if (!signedOne)
        return std::unexpected(signedOne.error());
    // What the application will do first, done once here before anything is published.
    const QByteArray json = signedOne->toJson();
    if (const auto opened = UpdateSignature::open(json, *publicKey); !opened)
        return std::unexpected(
            CoreError{tr("The signed manifest would be refused: %1").arg(opened.error().errorDescription())});
    return json;
}

int manifest(const Invocation &invocation)
{
    UpdateManifest manifest;
    manifest.version = invocation.value(QStringLiteral("version"));
    manifest.build = *decimal(invocation.value(QStringLiteral("build")));
    manifest.minimumSystem = invocation.value(QStringLiteral("minimum-system"));
    auto notes = readNotes(invocation);
    if (!notes) {
        printError(notes.error().errorDescription());
        return failed;
    }
    manifest.notes = *std::move(notes);
    const auto json = signedManifest(manifest, invocation.positional(0), *invocation.privateKey);
    if (!json) {
        printError(json.error().errorDescription());
        return failed;
    }
    return printResult(QString::fromUtf8(*json));
}

// Version and build of a release come from the app folder itself, so they cannot disagree with it.
std::expected<UpdateManifest, CoreError> releaseManifest(const QString &app)
{
    const auto info = PropertyList::readTextValues(app + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return std::unexpected(
            CoreError{tr("%1 has no Contents/Info.plist that can be read: %2").arg(app, info.error())});
    UpdateManifest manifest;
    manifest.version = info->value(QStringLiteral("CFBundleShortVersionString"));
    if (manifest.version.isEmpty() || hasControlCharacter(manifest.version))
        return std::unexpected(
            CoreError{tr("The Info.plist of %1 has no version (CFBundleShortVersionString) without control characters")
                          .arg(app)});
    const auto build = decimal(info->value(QStringLiteral("CFBundleVersion")));
    if (!build || *build <= 0)
        return std::unexpected(
            CoreError{tr("The Info.plist of %1 has no build number (CFBundleVersion) from 1 up").arg(app)});
    manifest.build = *build;
    return manifest;
}

// Zips the app into a hidden file in `folder` and returns its path; the file goes with `file`.
std::expected<QString, CoreError> writeReleaseArchive(const QString &app, const QString &folder, qint64 build,
                                                      QFile &file)
{
    const QString path = folder + QStringLiteral("/.Pelorin-%1.zip.%2").arg(build).arg(::getpid());
    file.setFileName(path);
    if (!file.open(QIODevice::NewOnly | QIODevice::ReadWrite))
        return std::unexpected(CoreError{tr("Could not create %1: %2").arg(path, file.errorString())});
    if (const auto written = ReleaseArchive::write(app, file.handle(), path); !written)
        return std::unexpected(written.error());
    if (::fsync(file.handle()) != 0)
        return std::unexpected(CoreError{tr("Could not write %1: %2").arg(path, Posix::systemError(errno))});
    file.close();
    return path;
}

int release(const Invocation &invocation)
{
    const QString app = QDir::cleanPath(invocation.positional(0));
    const QString out = QDir::cleanPath(invocation.value(QStringLiteral("out")));
    auto manifest = releaseManifest(app);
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
    if (QFileInfo::exists(archive) || QFileInfo(archive).isSymLink()) {
        printError(tr("%1 exists already: a published build is never written over").arg(archive));
        return failed;
    }
    QFile partial;
    const auto cleanUp = qScopeGuard([&partial] {
        if (!partial.fileName().isEmpty())
            QFile::remove(partial.fileName());
    });
    const auto written = writeReleaseArchive(app, out, manifest->build, partial);
    if (!written) {
        printError(written.error().errorDescription());
        return failed;
    }
    const auto json = signedManifest(*manifest, *written, *invocation.privateKey);
    if (!json) {
        printError(json.error().errorDescription());
        return failed;
    }
    // The archive first and without overwriting, so latest.json never names a missing archive.
    if (::link(QFile::encodeName(*written).constData(), QFile::encodeName(archive).constData()) != 0) {
        printError(tr("Could not create %1: %2").arg(archive, Posix::systemError(errno)));
        return failed;
    }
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
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        arguments.append(decoder(rawArguments.at(i)));
        if (decoder.hasError())
            return usage(tr("argument %1 is not valid UTF-8 text").arg(i));
    }
    const QString command = arguments.value(1);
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
