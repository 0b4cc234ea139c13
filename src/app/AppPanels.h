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
        // Tells the person why their choice was not taken.
        std::function<void(const QString &title, const QString &text)> warn;
    };

    // Desktop dialogs over the window that `parent` returns: one add dialog that takes files and
    // folders together (opened where `addStartFolder` says), and folder choosers for the output
    // and the tools.
    static Dialogs desktopDialogs(std::function<QWidget *()> parent, std::function<QString()> addStartFolder = {});

    // A dialog left empty answers nothing.
    AppPanels(AppModel &model, Dialogs dialogs, QObject *parent = nullptr);

    // Adds the files and folders chosen, and remembers the folder they were chosen in.
    void presentAddPanel();
    // Where the Add panel opens: the folder of the last add while it exists, else the Music
    // folder, else home.
    QString addStartFolder() const;
    // Makes the chosen folder the output folder; false when none was chosen.
    bool chooseOutputFolder();
    // Makes the chosen folder the tools' location and looks for them there. A folder without
    // both tools is refused with a warning, and the tools in use stay.
    void chooseFFmpegLocation();

private:
    AppModel &m_model;
    Dialogs m_dialogs;
};
