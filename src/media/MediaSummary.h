#pragma once

#include "media/MediaInfo.h"

#include <QLocale>
#include <QString>

// The one-line description of a file under its name in the list, for example
// "FLAC · 44.1 kHz · Stereo · 16 bit · 3:45" or "H.264 · 1920×1080 · 23.98 fps · AAC · 1:42:07".
// Decimals follow `locale`; the user's own by default.
QString summary(const MediaInfo &info, const QLocale &locale = QLocale());
