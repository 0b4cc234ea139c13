/*
 * Names the Qt application, then passes the arguments as undecoded bytes to PublishCommands::run,
 * whose result becomes the exit status.
 */
#include "PublishCommands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelorin-publish"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return PublishCommands::run(arguments);
}
