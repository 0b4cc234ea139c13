#pragma once

#include <QString>
#include <QtGlobal>

// Which platform encoders stand behind the command lines. The macOS build uses
// VideoToolbox and AudioToolbox; everywhere else VA-API (when a working encoder and a
// render node were found) or software encoders, with decoding in software.
class EncoderProfile
{
public:
    enum Kind : quint8 { videoToolbox, vaapi };

    constexpr EncoderProfile(Kind kind)
        : m_kind(kind)
    {}

    static constexpr EncoderProfile platformDefault()
    {
#ifdef Q_OS_MACOS
        return videoToolbox;
#else
        return vaapi;
#endif
    }

    constexpr Kind kind() const
    {
        return m_kind;
    }

    // The AAC encoder: AudioToolbox's, else ffmpeg's own.
    QString aacEncoder() const
    {
        return m_kind == vaapi ? QStringLiteral("aac") : QStringLiteral("aac_at");
    }

    friend constexpr bool operator==(EncoderProfile, EncoderProfile) = default;

private:
    Kind m_kind;
};
