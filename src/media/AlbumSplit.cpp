#include "media/AlbumSplit.h"

#include "media/ApeTagCueSheet.h"
#include "media/FlacCueSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Larger than any real cue sheet; a bigger file is not read.
constexpr qint64 largestCueSheet = 1024 * 1024;

struct SheetFile
{
    QUrl url;
    std::shared_ptr<const CueSheet> sheet; // null when it could not be read
};

struct Folder
{
    QStringList entries; // every name in the folder
    QList<SheetFile> sheets;
};

Folder readFolder(const QString &path, const QString &encoding, QList<AlbumSplit::Note> *notes)
{
    Folder folder;
    const QDir dir(path);
    folder.entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : dir.entryList({QStringLiteral("*.cue")}, QDir::Files, QDir::Name)) {
        const QString cuePath = dir.filePath(name);
        QFile file(cuePath);
        SheetFile entry{QUrl::fromLocalFile(cuePath), nullptr};
        if (file.size() <= largestCueSheet && file.open(QIODevice::ReadOnly)) {
            const auto sheet = CueSheet::read(file.readAll(), encoding);
            if (sheet)
                entry.sheet = std::make_shared<const CueSheet>(*sheet);
            else if (notes)
                notes->append({entry.url, sheet.error().errorDescription()});
        } else if (notes) {
            notes->append({entry.url, file.errorString()});
        }
        folder.sheets << entry;
    }
    return folder;
}

// The FILE of `sheet` that is `fileName`, or -1.
int fileOf(const CueSheet &sheet, const QString &fileName, const QStringList &entries)
{
    for (qsizetype index = 0; index < sheet.files.size(); ++index) {
        const QString &written = sheet.files[index];
        const QString writtenName = QFileInfo(QString(written).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        if (CueSheet::names(written, fileName, entries.contains(writtenName)))
            return int(index);
    }
    return -1;
}

qsizetype tracksIn(const CueSheet &sheet, int file)
{
    return std::count_if(sheet.tracks.cbegin(), sheet.tracks.cend(),
                         [file](const CueTrack &track) { return track.file == file; });
}

QList<ScannedFile> tracksOf(const ScannedFile &file, const std::shared_ptr<const CueSheet> &sheet, int fileIndex,
                            const QUrl &cueUrl)
{
    QList<ScannedFile> result;
    for (qsizetype index = 0; index < sheet->tracks.size(); ++index) {
        if (sheet->tracks[index].file != fileIndex)
            continue;
        ScannedFile track = file;
        track.url.setFragment(QStringLiteral("%1").arg(sheet->tracks[index].number, 2, 10, QLatin1Char('0')));
        track.cueTrack = CueTrackRef{sheet, fileIndex, int(index), cueUrl};
        result << track;
    }
    return result;
}

// The cue sheet a file holds in its own tags: a FLAC file's Vorbis comment, a WavPack or Monkey's
// Audio file's APE tag. Other files are not opened.
std::optional<QByteArray> embeddedSheet(const QFileInfo &info)
{
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("flac"))
        return FlacCueSheet::read(info.filePath());
    if (suffix == QLatin1String("wv") || suffix == QLatin1String("ape"))
        return ApeTagCueSheet::read(info.filePath());
    return std::nullopt;
}

} // namespace

namespace AlbumSplit {

QList<ScannedFile> expand(const QList<ScannedFile> &files, QList<Note> *notes, const QString &encoding)
{
    QHash<QString, Folder> folders;
    QList<ScannedFile> result;
    result.reserve(files.size());
    for (const ScannedFile &file : files) {
        if (file.problem || file.cueTrack || !file.url.isLocalFile()) {
            result << file;
            continue;
        }
        const QFileInfo info(file.url.toLocalFile());
        auto folder = folders.find(info.path());
        if (folder == folders.end())
            folder = folders.insert(info.path(), readFolder(info.path(), encoding, notes));
        bool split = false;
        for (const SheetFile &sheetFile : std::as_const(folder->sheets)) {
            if (!sheetFile.sheet)
                continue;
            const int index = fileOf(*sheetFile.sheet, info.fileName(), folder->entries);
            if (index < 0)
                continue;
            // One file per track: the file is its track already.
            if (tracksIn(*sheetFile.sheet, index) >= 2)
                result << tracksOf(file, sheetFile.sheet, index, sheetFile.url);
            else
                result << file;
            split = true;
            break;
        }
        if (split)
            continue;
        if (const std::optional<QByteArray> bytes = embeddedSheet(info)) {
            const auto sheet = CueSheet::read(*bytes, encoding);
            if (sheet) {
                // The sheet is the file's own, whatever its FILE line says (often the name of the
                // image it was ripped to): the FILE that names this file, else the first.
                const int named = fileOf(*sheet, info.fileName(), folder->entries);
                const int index = named >= 0 ? named : 0;
                if (tracksIn(*sheet, index) >= 2) {
                    result << tracksOf(file, std::make_shared<const CueSheet>(*sheet), index, {});
                    continue;
                }
            }
            // A damaged tag is the file's own business: it converts whole, as without one.
        }
        result << file;
    }
    return result;
}

} // namespace AlbumSplit
