#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The encoding a cue sheet is read in when its bytes carry no UTF-8 or UTF-16 byte-order mark and
// are not valid UTF-8: `automatic` (Windows-1252, which holds Latin-1's printable characters) or
// one of the legacy encodings rippers wrote sheets in, by its IANA name as Qt knows it.
namespace CueSheetEncoding {

struct Choice
{
    QString name; // "automatic" or the encoding's name ("windows-1251")
    QString label; // for the person choosing: "Cyrillic (Windows-1251)"
};

QString automatic();
// `automatic` first, then the encodings this Qt can decode (those through ICU may be missing).
QList<Choice> offered();
bool isOffered(const QString &name);
// The offered name that `name` is, in any case ("SHIFT_JIS" is "Shift_JIS").
std::optional<QString> fromName(QStringView name);

} // namespace CueSheetEncoding
