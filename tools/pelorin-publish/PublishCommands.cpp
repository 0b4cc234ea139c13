#include "PublishCommands.h"

#include "PrivateKeyFile.h"
#include "core/BundleSeal.h"
#include "core/StrictBase64.h"
#include "core/UpdateManifest.h"
#include "core/UpdateSignature.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sodium.h>

#include <cstdio>
#include <functional>
#include <map>

namespace PublishCommands {
namespace {

// A manifest larger than this is not one this program wrote.
constexpr qint64 maximumManifestSize = 256 * 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("pelorin-publish", text);
}

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void printLine(const QString &text)
{
    write(stdout, text + u'\n');
}

void printError(const QString &text)
{
    write(stderr, QStringLiteral("pelorin-publish: ") + text + u'\n');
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
              "      Prints the signed update manifest (latest.json) for the update archive.\n"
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
    QString valueName; // empty for a switch
};

// Parses the arguments after the command; the parser's own process() would exit on its own terms.
class CommandLine
{
public:
    CommandLine(const QString &command, const QList<Option> &options, int positionalCount)
        : m_command(command), m_positionalCount(positionalCount)
    {
        for (const Option &option : options)
            m_parser.addOption(QCommandLineOption(option.name, QString(), option.valueName));
        m_parser.addOption(QCommandLineOption(QStringLiteral("help")));
    }

    // Empty when the arguments fit; otherwise the exit code to return.
    std::optional<int> parse(const QStringList &arguments)
    {
        if (!m_parser.parse(arguments))
            return usage(m_parser.errorText());
        if (m_parser.isSet(QStringLiteral("help"))) {
            write(stdout, usageText());
            return success;
        }
        if (m_parser.positionalArguments().size() != m_positionalCount)
            return usage(QCoreApplication::translate("pelorin-publish", "%1 takes %n argument(s) besides its options",
                                                     nullptr, m_positionalCount)
                             .arg(m_command));
        return std::nullopt;
    }

    std::optional<int> require(const QStringList &names) const
    {
        for (const QString &name : names) {
            if (!m_parser.isSet(name))
                return usage(tr("%1 needs --%2").arg(m_command, name));
        }
        return std::nullopt;
    }

    QString value(const QString &name) const { return m_parser.value(name); }
    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QString positional(int index) const { return m_parser.positionalArguments().value(index); }

private:
    QString m_command;
    int m_positionalCount;
    QCommandLineParser m_parser;
};

QString publicKeyText(const PrivateKey &key, QString *error)
{
    const auto publicKey = UpdateSignature::publicKey(key.bytes());
    if (!publicKey) {
        *error = publicKey.error().errorDescription();
        return {};
    }
    return QString::fromLatin1(StrictBase64::encode(*publicKey));
}

std::optional<QByteArray> decodePublicKey(const QString &text)
{
    const auto decoded = StrictBase64::decode(text.toLatin1());
    if (!decoded || decoded->size() != 32)
        return std::nullopt;
    return decoded;
}

int keygen(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("keygen"), {{QStringLiteral("out"), QStringLiteral("FILE")}}, 0);
    if (const auto exit = line.parse(arguments))
        return *exit;
    if (const auto exit = line.require({QStringLiteral("out")}))
        return *exit;

    auto fresh = UpdateSignature::newPrivateKey();
    if (!fresh) {
        printError(fresh.error().errorDescription());
        return failed;
    }
    const PrivateKey key(*fresh);
    sodium_memzero(fresh->data(), size_t(fresh->size()));

    QString error;
    const QString publicKey = publicKeyText(key, &error);
    if (publicKey.isEmpty()) {
        printError(error);
        return failed;
    }
    const QString path = line.value(QStringLiteral("out"));
    if (const auto created = PrivateKeyFile::create(path, key); !created) {
        printError(created.error().errorDescription());
        return failed;
    }
    write(stderr, tr("Wrote the private key to %1. Keep it secret; the public key below is the value of "
                     "the application's \"PelorinUpdateKey\":\n")
                      .arg(path));
    printLine(publicKey);
    return success;
}

int publicKey(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("public-key"), {{QStringLiteral("key"), QStringLiteral("FILE")}}, 0);
    if (const auto exit = line.parse(arguments))
        return *exit;
    if (const auto exit = line.require({QStringLiteral("key")}))
        return *exit;
    const auto key = PrivateKeyFile::read(line.value(QStringLiteral("key")));
    if (!key) {
        printError(key.error().errorDescription());
        return failed;
    }
    QString error;
    const QString text = publicKeyText(*key, &error);
    if (text.isEmpty()) {
        printError(error);
        return failed;
    }
    printLine(text);
    return success;
}

std::optional<qint64> decimal(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

int manifest(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("manifest"),
                     {{QStringLiteral("key"), QStringLiteral("FILE")},
                      {QStringLiteral("version"), QStringLiteral("V")},
                      {QStringLiteral("build"), QStringLiteral("N")},
                      {QStringLiteral("minimum-system"), QStringLiteral("M")},
                      {QStringLiteral("notes"), QStringLiteral("FILE")}},
                     1);
    if (const auto exit = line.parse(arguments))
        return *exit;
    if (const auto exit = line.require({QStringLiteral("key"), QStringLiteral("version"), QStringLiteral("build"),
                                        QStringLiteral("minimum-system")}))
        return *exit;

    UpdateManifest manifest;
    manifest.version = line.value(QStringLiteral("version"));
    if (manifest.version.isEmpty())
        return usage(tr("--version needs a version text"));
    const auto build = decimal(line.value(QStringLiteral("build")));
    if (!build)
        return usage(tr("--build needs a whole number that fits 64 bits"));
    manifest.build = *build;
    manifest.minimumSystem = line.value(QStringLiteral("minimum-system"));

    if (line.isSet(QStringLiteral("notes"))) {
        const QString notesPath = line.value(QStringLiteral("notes"));
        QFile notesFile(notesPath);
        if (!notesFile.open(QIODevice::ReadOnly)) {
            printError(tr("Could not read the notes %1: %2").arg(notesPath, notesFile.errorString()));
            return failed;
        }
        const QByteArray bytes = notesFile.readAll();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString notes = decoder(bytes);
        if (decoder.hasError()) {
            printError(tr("The notes %1 are not UTF-8 text").arg(notesPath));
            return failed;
        }
        manifest.notes = notes;
    }

    const QString archive = line.positional(0);
    if (!QFileInfo(archive).isFile()) {
        printError(tr("%1 is not a file").arg(archive));
        return failed;
    }
    const auto digest = UpdateSignature::sha256(archive);
    if (!digest) {
        printError(digest.error().errorDescription());
        return failed;
    }
    manifest.sha256 = *digest;
    manifest.size = QFileInfo(archive).size();

    const auto key = PrivateKeyFile::read(line.value(QStringLiteral("key")));
    if (!key) {
        printError(key.error().errorDescription());
        return failed;
    }
    const auto signedManifest = UpdateSignature::sign(manifest, key->bytes());
    if (!signedManifest) {
        printError(signedManifest.error().errorDescription());
        return failed;
    }
    // What the application will do first, done once here before anything is published.
    const auto publicKey = UpdateSignature::publicKey(key->bytes());
    if (!publicKey || !UpdateSignature::verify(*signedManifest, *publicKey)) {
        printError(tr("The signed manifest does not verify"));
        return failed;
    }
    write(stdout, QString::fromUtf8(signedManifest->toJson()));
    return success;
}

int verify(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("verify"), {{QStringLiteral("public-key"), QStringLiteral("BASE64")}}, 1);
    if (const auto exit = line.parse(arguments))
        return *exit;
    if (const auto exit = line.require({QStringLiteral("public-key")}))
        return *exit;
    const auto publicKey = decodePublicKey(line.value(QStringLiteral("public-key")));
    if (!publicKey)
        return usage(tr("--public-key needs the base64 of a 32-byte public key"));

    const QString path = line.positional(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(tr("Could not read %1: %2").arg(path, file.errorString()));
        return failed;
    }
    if (file.size() > maximumManifestSize) {
        printError(tr("%1 is too large to be a manifest").arg(path));
        return failed;
    }
    const auto manifest = UpdateManifest::fromJson(file.readAll());
    if (!manifest) {
        printError(manifest.error().errorDescription());
        return failed;
    }
    if (!UpdateSignature::verify(*manifest, *publicKey)) {
        printError(tr("The manifest %1 is not signed with this key").arg(path));
        return failed;
    }
    printLine(tr("Verified: version %1, build %2").arg(manifest->version).arg(manifest->build));
    return success;
}

int seal(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("seal"), {{QStringLiteral("key"), QStringLiteral("FILE")}}, 1);
    if (const auto exit = line.parse(arguments))
        return *exit;
    if (const auto exit = line.require({QStringLiteral("key")}))
        return *exit;
    const auto key = PrivateKeyFile::read(line.value(QStringLiteral("key")));
    if (!key) {
        printError(key.error().errorDescription());
        return failed;
    }
    const QString app = line.positional(0);
    if (const auto sealed = BundleSeal::seal(app, key->bytes()); !sealed) {
        printError(sealed.error().errorDescription());
        return failed;
    }
    printLine(tr("Sealed %1").arg(app));
    return success;
}

int verifySeal(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("verify-seal"), {{QStringLiteral("public-key"), QStringLiteral("BASE64")}}, 1);
    if (const auto exit = line.parse(arguments))
        return *exit;
    if (const auto exit = line.require({QStringLiteral("public-key")}))
        return *exit;
    const auto publicKey = decodePublicKey(line.value(QStringLiteral("public-key")));
    if (!publicKey)
        return usage(tr("--public-key needs the base64 of a 32-byte public key"));
    const QString app = line.positional(0);
    if (const auto checked = BundleSeal::check(app, *publicKey); !checked) {
        printError(checked.error().errorDescription());
        return failed;
    }
    printLine(tr("Verified: %1").arg(app));
    return success;
}

} // namespace

int run(const QStringList &arguments)
{
    const QString command = arguments.value(1);
    if (command == u"--help" || command == u"-h" || command == u"help") {
        write(stdout, usageText());
        return success;
    }
    if (command == u"--version" || command == u"-v") {
        printLine(QStringLiteral("pelorin-publish %1").arg(QCoreApplication::applicationVersion()));
        return success;
    }
    static const std::map<QString, std::function<int(const QStringList &)>> commands{
        {QStringLiteral("keygen"), keygen},   {QStringLiteral("public-key"), publicKey},
        {QStringLiteral("manifest"), manifest}, {QStringLiteral("verify"), verify},
        {QStringLiteral("seal"), seal},       {QStringLiteral("verify-seal"), verifySeal},
    };
    if (command.isEmpty())
        return usage(tr("no command given"));
    const auto found = commands.find(command);
    if (found == commands.end())
        return usage(tr("unknown command \"%1\"").arg(command));
    // The parser expects a program name first; the command takes its place.
    return found->second(arguments.mid(1));
}

} // namespace PublishCommands
