#pragma once

#include <QtGlobal>

// The texts of the desktop entry and the metainfo (packaging/*.in), here only so that lupdate
// brings them into the catalogues and scripts/check-translations keeps them translated; the
// build (tools/pelorin-desktop-files) takes their translations from the catalogues. Each must
// read exactly as in the template.
namespace DesktopEntryTexts {

inline constexpr const char *texts[] = {
    QT_TRANSLATE_NOOP("DesktopEntry", "Media Converter"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Convert audio and video files in batches"),
    //: Search words of the menu entry, each ended by a semicolon; keep the format names.
    QT_TRANSLATE_NOOP("DesktopEntry", "convert;transcode;audio;video;mp3;mp4;flac;ffmpeg;"),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "Pelorin converts batches of audio and video files into other formats. Drop files or whole "
                      "folders on it, pick one of eighteen formats with a quality preset, choose where the results "
                      "go, and press Convert."),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "Every file is analysed as soon as it is added, by a helper built on the libraries of ffmpeg, "
                      "and the analysis is kept, so the same files added again are ready at once. Several ffmpeg "
                      "processes run at once, with live progress for each file and for the whole batch."),
    QT_TRANSLATE_NOOP("DesktopEntry", "MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA and AC3 audio"),
    QT_TRANSLATE_NOOP("DesktopEntry", "MP4 (H.264 or HEVC), MOV (ProRes), MKV, WebM, AVI, WMV video and animated GIF"),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "Resolution, sample rate and channels, and video encoded on the graphics chip through VA-API"),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "Results beside each source or in one folder, keeping the structure of the added folders"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Nothing is ever overwritten, and unfinished outputs are deleted"),
    QT_TRANSLATE_NOOP("DesktopEntry", "The same conversions from the command line with pelorin-cli"),
    QT_TRANSLATE_NOOP("DesktopEntry", "The main window converting a batch"),
};

} // namespace DesktopEntryTexts
