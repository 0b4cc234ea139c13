#pragma once

#include <QString>

// Why a cue sheet could not be read. The file it describes stays convertible as one.
class CueSheetError
{
public:
    enum class Kind {
        notText, // NUL bytes: not a text file
        malformedLine, // a line no cue sheet holds, or a command missing what it needs
        outOfOrder, // a track or an index before the one it should follow
        missingStart, // a track without INDEX 01
        noTracks,
    };

    static CueSheetError notText() { return CueSheetError(Kind::notText, 0); }
    static CueSheetError malformedLine(int line) { return CueSheetError(Kind::malformedLine, line); }
    static CueSheetError outOfOrder(int line) { return CueSheetError(Kind::outOfOrder, line); }
    static CueSheetError missingStart(int track) { return CueSheetError(Kind::missingStart, track); }
    static CueSheetError noTracks() { return CueSheetError(Kind::noTracks, 0); }

    Kind kind() const { return m_kind; }
    // The line (from 1) of `malformedLine` and `outOfOrder`, the track number of `missingStart`.
    int where() const { return m_where; }
    QString errorDescription() const;

    friend bool operator==(const CueSheetError &, const CueSheetError &) = default;

private:
    CueSheetError(Kind kind, int where)
        : m_kind(kind)
        , m_where(where)
    {}

    Kind m_kind;
    int m_where;
};
