#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;
class QWidget;

// The application's open panels and what their answers do to the model: files to add, the
// output folder, the tools' folder. The dialogs are a seam, so tests answer them.
class AppPanels : public QObject
{
    Q_OBJECT
public:
    struct Dialogs
    {
        std::function<QList<QUrl>()> chooseFiles;
        std::function<std::optional<QUrl>(const std::optional<QUrl> &startIn)> chooseOutputFolder;
        std::function<std::optional<QUrl>()> chooseFFmpeg;
    };

    // Desktop dialogs over the window that `parent` returns: one add dialog that takes files and
    // folders together, and folder choosers for the output and the tools.
    static Dialogs desktopDialogs(std::function<QWidget *()> parent);

    // A dialog left empty answers nothing.
    AppPanels(AppModel &model, Dialogs dialogs, QObject *parent = nullptr);

    // Adds the files and folders chosen.
    void presentAddPanel();
    // Makes the chosen folder the output folder; false when none was chosen.
    bool chooseOutputFolder();
    // Makes the chosen folder the tools' location and looks for them there.
    void chooseFFmpegLocation();

private:
    AppModel &m_model;
    Dialogs m_dialogs;
};
