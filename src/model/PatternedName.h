#pragma once

#include "media/MediaInfo.h"
#include "media/MediaTags.h"
#include "settings/NamePattern.h"

#include <QString>
#include <QStringList>

// An output's folders and name made from a name pattern and the source's tags. Whatever a tag
// holds, it stays inside one name: "/", "\", control characters (NUL and line breaks among
// them) become "_"; a name never starts with a dot, so no tag makes ".." or a hidden file; each
// name is cut to the file system's limit in bytes, between characters. Empty fields leave
// their folder out; an empty file name gives nothing, and the output is named as its source.
namespace PatternedName {

struct Rules
{
    // Also replace what FAT, exFAT and Windows shares cannot store: < > : " | ? * \ become
    // "_", dots and spaces at a name's end go, a device name (CON, NUL, COM1…) gets a "_".
    bool replaceUnsafe = false;
    qsizetype nameLimit = 255; // bytes of UTF-8 in one name
};

// The tags a file's name is made of: for one track of an album file, its cue sheet's, each
// missing one taken from the file's own tags.
MediaTags tagsOf(const MediaInfo &info);

// Folders first, the file's name (without extension) last; empty when the file's name
// would be empty. `baseName` is the source's name without its extension.
QStringList components(const NamePattern &pattern, const MediaTags &tags, const QString &baseName, const Rules &rules);

// `text` cut to at most `bytes` of UTF-8 at the end of a whole character (a letter with its
// marks, an emoji with its joiners).
QString cutToBytes(const QString &text, qsizetype bytes);

} // namespace PatternedName
