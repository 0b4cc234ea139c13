#pragma once

#include "PrivateKey.h"
#include "core/UpdatePublicKey.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One command of pelorin-publish: its options and arguments, the key it needs, and the shared
// prologue that checks them before the command runs.
namespace PublishCommands {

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

inline const QString keyOption = QStringLiteral("key");
inline const QString publicKeyOption = QStringLiteral("public-key");

// Every command starts here: the options are parsed, each given at most once, the required
// ones present, the option values checked, and the key the command needs read and validated.
int runCommand(const Command &command, const QStringList &arguments);

} // namespace PublishCommands
