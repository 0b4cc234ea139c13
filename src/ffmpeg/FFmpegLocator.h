#pragma once

#include "ffmpeg/FFmpegTools.h"
#include "settings/ConversionSettings.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Finds the ffmpeg/ffprobe pair and reads what the chosen ffmpeg can do.
namespace FFmpegLocator {

// The folder of the running executable; tools placed there are the application's own copy.
std::optional<QUrl> bundledDirectory();

// True when `folder` and `bundled` name the same folder once "." and ".." are resolved.
bool isBundledFolder(const QUrl &folder, const std::optional<QUrl> &bundled);

// Where ffmpeg is looked for, in order: the absolute folders of PATH, then the usual install
// folders of this platform; each folder once.
QStringList standardDirectories();

// The folder a custom location names: the location itself when it is a folder (or names
// nothing), the folder that holds it when it is a file.
QString customFolder(const QString &customPath);

// The pair in `folder` under its usual names, when both are executable files.
std::optional<FFmpegTools> toolsIn(const QString &folder);

// The first folder holding both executables: the custom folder (or the folder of a custom
// file), the application's own folder, then the standard folders. Only looks at the disk.
std::optional<FFmpegTools> locate(const QString &customPath);
std::optional<FFmpegTools> locate(const QString &customPath, const std::optional<QUrl> &bundled,
                                  const QStringList &standardFolders);

// The version word of `ffmpeg -version`'s first line; absent when ffmpeg fails.
QCoro::Task<std::optional<QString>> version(QUrl ffmpeg);

// Which of "libx264" and "libx265" ffmpeg lists; empty when it fails.
QCoro::Task<QSet<QString>> softwareEncoders(QUrl ffmpeg);

// Which of the VA-API encoders "h264_vaapi" and "hevc_vaapi" really encode a frame on the
// first render node of `renderNodeFolder`. No node, no listing or a failed test frame
// leaves an encoder out; nothing is reported.
QCoro::Task<HardwareEncoders> hardwareEncoders(QUrl ffmpeg, QString renderNodeFolder = QStringLiteral("/dev/dri"));

// Encoder names of an `ffmpeg -encoders` listing: the second word of every line.
QSet<QString> listedEncoders(const QByteArray &listing);

// The version word of an `ffmpeg -version` output, or its whole first line.
std::optional<QString> versionFromOutput(const QByteArray &output);

} // namespace FFmpegLocator
