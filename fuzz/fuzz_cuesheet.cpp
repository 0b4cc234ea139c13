// Cue sheets as found beside album files or in their tags: read in each encoding offered, the
// tracks of every file put end to end are that file, and the readers of a FLAC file's Vorbis
// comments and of the APE tag at the end of a WavPack or Monkey's Audio file give only bytes the
// file holds.
#include "FuzzSupport.h"

#include "media/ApeTagCueSheet.h"
#include "media/CueSheet.h"
#include "media/FlacCueSheet.h"
#include "settings/CueSheetEncoding.h"

namespace {

// The spans of each FILE start at the file's first sample and follow one another without a gap
// or an overlap, the last one open.
void checkSpans(const CueSheet &sheet)
{
    for (qsizetype file = 0; file < sheet.files.size(); ++file) {
        for (const qint64 rate : {qint64(44100), qint64(96000)}) {
            const QList<CueTrackSpan> spans = sheet.spans(int(file), rate);
            const bool holdsTracks = std::any_of(sheet.tracks.cbegin(), sheet.tracks.cend(),
                                                 [file](const CueTrack &track) { return track.file == file; });
            Fuzz::require(spans.isEmpty() != holdsTracks, "a file with tracks has spans");
            if (spans.isEmpty())
                continue;
            Fuzz::require(spans.first().startSample == 0, "the first track takes the file's start");
            Fuzz::require(!spans.last().endSample, "the last track runs to the file's end");
            for (qsizetype index = 0; index + 1 < spans.size(); ++index) {
                Fuzz::require(spans[index].endSample == spans[index + 1].startSample, "tracks meet");
                Fuzz::require(*spans[index].endSample > spans[index].startSample, "no track is empty");
            }
        }
    }
}

void checkTag(const std::optional<QByteArray> &sheet, QByteArrayView file)
{
    if (sheet)
        Fuzz::require(file.indexOf(*sheet) >= 0, "a tag's sheet is bytes of the file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses what the rest is: a sheet in one of the encodings, or a tagged file.
    static const QList<CueSheetEncoding::Choice> encodings = CueSheetEncoding::offered();
    static const QString wavPack = Fuzz::scratchFolder() + QStringLiteral("/album.wv");
    static const QString flac = Fuzz::scratchFolder() + QStringLiteral("/album.flac");
    const QByteArrayView bytes = Fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const QString &encoding = encodings.at(data[0] / 3 % encodings.size()).name;
        if (const std::expected<CueSheet, CueSheetError> sheet = CueSheet::read(bytes.toByteArray(), encoding))
            checkSpans(*sheet);
        break;
    }
    case 1:
        Fuzz::writeFile(wavPack, bytes);
        checkTag(ApeTagCueSheet::read(wavPack), bytes);
        break;
    default:
        Fuzz::writeFile(flac, bytes);
        checkTag(FlacCueSheet::read(flac), bytes);
        break;
    }
    return 0;
}
