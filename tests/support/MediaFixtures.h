#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Small media files made at test time with `ffmpeg -f lavfi`, cached per instance.
// Every maker returns the absolute path of the file, or an empty string (with a
// test warning) when ffmpeg is missing or failed; tests QVERIFY the result.
class MediaFixtures
{
public:
    // Files go into `directory`, or into a private temporary folder when it is empty.
    explicit MediaFixtures(const QString &directory = {});

    QString directory() const { return m_dir; }
    static QString ffmpegPath();
    static QString ffprobePath();

    // 1 s, 440 Hz, stereo 16-bit PCM at 44.1 kHz.
    QString toneWav(const QString &name = QStringLiteral("tone.wav"), double seconds = 1.0, int sampleRate = 44100,
                    int channels = 2);
    // 1 s 24-bit FLAC at 96 kHz.
    QString flac24(const QString &name = QStringLiteral("hires24.flac"));
    // 16-bit FLAC at 44.1 kHz with an attached PNG cover picture.
    QString flacWithCover(const QString &name = QStringLiteral("cover.flac"));
    // 1 s MP3 at 44.1 kHz.
    QString toneMp3(const QString &name = QStringLiteral("tone.mp3"));
    // H.264 + AAC clip of testsrc; `withAudio` false gives a video-only file.
    QString testsrcMp4(const QString &name = QStringLiteral("clip.mp4"), int width = 320, int height = 240,
                       double seconds = 1.0, bool withAudio = true);
    // 320x180 H.264 clip whose track header carries a display matrix turned by 90 degrees,
    // so ffprobe reports a rotation of -90 and the clip shows as 180x320. (ffmpeg 5.1 no
    // longer turns a "rotate" tag into a display matrix, so the matrix is written directly.)
    QString rotatedPortraitClip(const QString &name = QStringLiteral("portrait.mp4"));
    // A Matroska file that holds one subtitle stream and nothing else.
    QString subtitleOnly(const QString &name = QStringLiteral("subtitles.mkv"));
    // The first bytes of an MP4 whose index sits at the end: unreadable by ffprobe.
    QString truncatedMp4(const QString &name = QStringLiteral("truncated.mp4"));

    // Runs ffmpeg with `arguments` (output path last) and returns the output path.
    QString make(const QString &name, const QStringList &arguments);

private:
    QString cached(const QString &name) const;

    QTemporaryDir m_tempDir;
    QString m_dir;
};
