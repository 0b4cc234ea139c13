/*
 * Carries one command from raw arguments to exit status. Parsing, the argument count, repeated or
 * absent options and the command's own check come first and end in a usage error. After them the
 * key is read or decoded if the command needs one, and the command runs with a pointer to it.
 */
#include "Command.h"

#include "CommandOutput.h"
#include "PrivateKeyFile.h"
#include "PublishCommands.h"

#include <QCoreApplication>

#include <utility>

namespace PublishCommands {

int runCommand(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    for (const Option &option : command.options)
        parser.addOption(QCommandLineOption(option.name, QString(), option.valueName));
    parser.addOption(QCommandLineOption(QStringLiteral("help")));
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    // Asked before the count and the required options, so that "manifest --help" works with
    // nothing else given.
    if (parser.isSet(QStringLiteral("help")))
        return write(stdout, usageText()) ? success : failed;
    if (parser.positionalArguments().size() != command.positionalCount)
        return usage(QCoreApplication::translate("pelorin-publish", "%1 takes %n argument(s) besides its options",
                                                 nullptr, command.positionalCount)
                         .arg(command.name));
    for (const Option &option : command.options) {
        // QCommandLineParser::value gives the last of several values, so a repeat would quietly
        // win.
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
        // emplace, because a PrivateKey can be moved into place but not assigned.
        privateKey.emplace(std::move(*read));
    } else if (command.key == KeyNeed::publicKey) {
        auto decoded = UpdatePublicKey::fromBase64(parser.value(publicKeyOption).toUtf8());
        if (!decoded)
            return usage(tr("--public-key needs the base64 of a valid 32-byte public key: %1")
                             .arg(decoded.error().errorDescription()));
        publicKey = *std::move(decoded);
    }
    // Both optionals live in this frame: the pointers hold until run returns, and the private key
    // is wiped right after.
    return command.run({parser, privateKey ? &*privateKey : nullptr, publicKey ? &*publicKey : nullptr});
}

} // namespace PublishCommands
