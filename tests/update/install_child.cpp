// Puts STAGED in the place of RUNNING as an install does, and stops for good once the copy beside
// RUNNING is complete, so that a test can kill an install in the middle.
#include "update/BundleReplacement.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString running = QFile::decodeName(argv[1]);
    const QString staged = QFile::decodeName(argv[2]);
    const auto stopBeforeTheExchange = [&staged](const QString &candidate) -> std::expected<void, UpdateError> {
        if (candidate != staged) {
            std::printf("%s\n", QFile::encodeName(candidate).constData());
            std::fflush(stdout);
            for (;;)
                ::pause();
        }
        return {};
    };
    const auto replaced = BundleReplacement::replace(running, staged, stopBeforeTheExchange);
    return replaced ? 0 : 1;
}
