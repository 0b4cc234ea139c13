#pragma once

#include "media/ScannedFile.h"
#include "settings/CueSheetEncoding.h"

#include <QList>
#include <QString>
#include <QUrl>

// Albums kept as one audio file with a cue sheet are listed as their tracks. Reads the folders of
// the files: never call it on the GUI thread.
namespace AlbumSplit {

// A cue sheet beside listed files that could not be read; the files stay whole.
struct Note
{
    QUrl cueSheet;
    QString reason;
};

// `files` with each file that a cue sheet divides into two or more tracks replaced, in place, by
// one entry per track (`cueTrack` set, the track's number as the URL's fragment). The sheet is a
// `.cue` beside the file whose FILE line names it (or names the same name with another
// extension, when no such file is there), else the file's own CUESHEET tag (FLAC, WavPack, Monkey's
// Audio), whose FILE line stands for the file whatever it names. A sheet beside the file wins over
// its tag; one beside it that cannot be read leaves the tag to decide. A file that holds a single
// track of its sheet (one file per track) stays as it is. An unreadable sheet beside listed files
// is a note; a damaged CUESHEET tag is not, and leaves its file whole too.
// Sheets that are neither marked nor valid UTF-8 are read in `encoding` (`CueSheetEncoding`).
QList<ScannedFile> expand(const QList<ScannedFile> &files, QList<Note> *notes,
                          const QString &encoding = CueSheetEncoding::automatic());

} // namespace AlbumSplit
