#pragma once

#include "media/ScannedFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Turns dropped or chosen files and folders into the flat, ordered list of media files.
// Blocks while it walks the file system: never call it on the GUI thread.
namespace MediaScanner {

// Given locations in order; folders expand in place to their media files, sorted
// naturally by whole path. Nonexistent locations and non-media files are left out. A media
// file whose path is not valid UTF-8, a pipe, socket or device named like media, a playlist,
// a media file in a folder that cannot be read, and a folder that cannot be searched are listed
// with their problem, so they can be reported instead of vanishing; so is an address that is not
// a file on this machine. Folders that are one of
// `excludedFolders` (where outputs go) are never searched, and listed as such.
QList<ScannedFile> collect(const QList<QUrl> &urls, const QList<QUrl> &excludedFolders = {});

// Name patterns ("*.flac", …) of the audio and of the video extensions taken at once, sorted.
QStringList audioNamePatterns();
QStringList videoNamePatterns();

// True when the name's extension denotes audio or video content.
bool isMediaFile(const QString &fileName);
// True for playlists, which name media files without being any.
bool isPlaylist(const QString &fileName);

// Every media file below `folder`, sorted, each with `folder` as its base: hidden entries,
// symbolic links and package contents are skipped; playlists, media-named pipes, sockets and
// devices, unreadable files and folders, and `excludedFolders` come with their problem.
QList<ScannedFile> filesInFolder(const QUrl &folder, const QList<QUrl> &excludedFolders = {});

// Natural, case-insensitive ascending order of whole paths (digit runs by value).
void sortNaturally(QStringList &paths);

} // namespace MediaScanner
