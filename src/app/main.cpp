#include "AppPanels.h"
#include "mainwindow/MainWindow.h"
#include "model/AppModel.h"
#include "platform/FileManagerRevealer.h"
#include "platform/InstallCommand.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setOrganizationName(QStringLiteral("Pelorin"));
    QApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PELORIN_BUNDLE_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pelorin/pelorin.svg")));

    QPointer<QWidget> window;
    AppModel::Options options;
    options.platform = PlatformServices::desktop([&window] { QApplication::alert(window); });
    options.panels = desktopPanels([&window] { return window.data(); });
    AppModel model(std::move(options));

    MainWindow::Services services;
    services.revealer = std::make_shared<FileManagerRevealer>([](const QUrl &url) { QDesktopServices::openUrl(url); });
    services.ffmpegInstallCommand = InstallCommand::ffmpegForThisSystem();
    MainWindow mainWindow(model, services);
    window = &mainWindow;
    mainWindow.resize(940, 600);
    mainWindow.show();

    // Files named on the command line are added like a drop, relative names from here.
    QList<QUrl> files;
    const QStringList arguments = QApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        const QUrl url = QUrl::fromUserInput(argument, QDir::currentPath(), QUrl::AssumeLocalFile);
        if (url.isLocalFile())
            files.append(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath()));
    }
    model.add(files);

    return QApplication::exec();
}
