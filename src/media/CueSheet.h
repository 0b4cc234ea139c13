#pragma once

#include "media/CueSheetError.h"
#include "settings/CueSheetEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// One TRACK of a cue sheet. Times are in CD frames (1/75 s) from the start of the track's file.
struct CueTrack
{
    int number = 0;
    int file = 0; // index into CueSheet::files of the FILE in effect at INDEX 01
    QString title;
    QString performer;
    QString songwriter;
    std::optional<qint64> pregap; // INDEX 00, when given in the same file as INDEX 01
    qint64 start = 0; // INDEX 01

    friend bool operator==(const CueTrack &, const CueTrack &) = default;
};

// Who keeps the gap between INDEX 00 and INDEX 01 of a track.
enum class CuePregap {
    previousTrack, // the gap ends the track before (the usual ripping layout); the default
    ownTrack, // the gap opens its own track
};

// The samples of one track in its file: [start, end), `end` absent for the file's last track.
struct CueTrackSpan
{
    int track = 0; // index into CueSheet::tracks
    qint64 startSample = 0;
    std::optional<qint64> endSample;

    friend bool operator==(const CueTrackSpan &, const CueTrackSpan &) = default;
};

// An album's cue sheet: what its tracks are called and where each starts.
struct CueSheet
{
    QString title;
    QString performer;
    QString songwriter;
    QString date; // REM DATE
    QString genre; // REM GENRE
    std::optional<int> discNumber; // REM DISCNUMBER
    std::optional<int> totalDiscs; // REM TOTALDISCS
    QStringList files; // FILE names as written, in order
    QList<CueTrack> tracks; // in order; numbers rise

    // Reads a cue sheet's bytes: UTF-8 or UTF-16 with a byte-order mark, else UTF-8 when the
    // bytes are valid UTF-8, else `encoding` (a `CueSheetEncoding` name; `automatic` is
    // Windows-1252, of which Latin-1's printable part is a subset).
    static std::expected<CueSheet, CueSheetError> read(const QByteArray &bytes,
                                                       const QString &encoding = CueSheetEncoding::automatic());
    // A cue sheet already decoded.
    static std::expected<CueSheet, CueSheetError> readText(const QString &text);
    static QString decode(const QByteArray &bytes, const QString &encoding = CueSheetEncoding::automatic());

    // Whether the FILE name `written` stands for the file named `fileName` (no folder) beside the
    // cue sheet: the same name, or the same name but for the extension when nothing has the
    // written name there (a sheet made for the WAV of an album kept as FLAC).
    static bool names(const QString &written, const QString &fileName, bool writtenNameExists);

    // The spans of the tracks of FILE `file` at `sampleRate`. Nothing of the file is left out: the
    // first track takes what precedes its start, each track ends where the next begins, and the
    // last runs to the end of the file; so the tracks put end to end are the file.
    QList<CueTrackSpan> spans(int file, qint64 sampleRate, CuePregap pregap = CuePregap::previousTrack) const;

    friend bool operator==(const CueSheet &, const CueSheet &) = default;
};
