#pragma once

#include <QUrl>

// Shows files to the user in the desktop's file manager.
class FileRevealer
{
public:
    virtual ~FileRevealer() = default;

    // Opens a file manager window on the file's folder with the file selected.
    virtual void reveal(const QUrl &file) = 0;
    // Opens a file manager window on the folder itself.
    virtual void openFolder(const QUrl &folder) = 0;
};
