#pragma once

#include "platform/FileRevealer.h"

#include <QList>

// Records what would have been shown, for tests.
class FakeFileRevealer final : public FileRevealer
{
public:
    void reveal(const QUrl &file) override { revealed.append(file); }
    void openFolder(const QUrl &folder) override { openedFolders.append(folder); }

    QList<QUrl> revealed;
    QList<QUrl> openedFolders;
};
