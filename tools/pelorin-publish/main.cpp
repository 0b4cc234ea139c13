#include "PublishCommands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelorin-publish"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));
    return PublishCommands::run(QCoreApplication::arguments());
}
