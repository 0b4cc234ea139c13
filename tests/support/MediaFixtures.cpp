/*
 * Turns each request for a fixture into an ffmpeg argument list and hands it to make(), which
 * returns a file already in the folder or runs ffmpeg to create it. The file name alone is the
 * cache key: asking for the same name with other parameters gives the first file back.
 * truncatedMp4() and rotatedPortraitClip() first get an ordinary clip through make() and then
 * derive their own file from its bytes, so they look in the cache themselves. A step that fails
 * hands an empty string up to its caller.
 */
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// m_tempDir is declared before m_dir and so is already constructed when its path is read here;
// swapping the two members would break this. Without a directory, the fixtures vanish with this
// object.
MediaFixtures::MediaFixtures(const QString &directory)
    : m_dir(directory.isEmpty() ? m_tempDir.path() : directory)
{
    QDir().mkpath(m_dir);
}

QString MediaFixtures::ffmpegPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString MediaFixtures::ffprobePath()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

QString MediaFixtures::cached(const QString &name) const
{
    const QString path = QDir(m_dir).filePath(name);
    // Existence is the whole test; neither size nor parameters are compared.
    return QFileInfo::exists(path) ? path : QString();
}

QString MediaFixtures::make(const QString &name, const QStringList &arguments)
{
    // Looked up before ffmpeg is searched for, so a cached file is served even where ffmpeg is not
    // installed.
    if (const QString existing = cached(name); !existing.isEmpty())
        return existing;
    const QString ffmpeg = ffmpegPath();
    if (ffmpeg.isEmpty()) {
        qWarning("ffmpeg not found");
        return {};
    }
    const QString output = QDir(m_dir).filePath(name);
    QProcess process;
    process.setProgram(ffmpeg);
    // Options apply to the next file named, so the general ones come first and the output last.
    // With no input to answer a prompt, -y settles the overwrite question.
    process.setArguments(QStringList{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")}
                         + arguments + QStringList{output});
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // waitForFinished() is also false when ffmpeg could not start. The exit code means something
    // only after a normal exit, hence the order.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning(
            "%s",
            qPrintable(
                QStringLiteral("fixture %1 failed: %2").arg(name, QString::fromUtf8(process.readAllStandardError()))));
        // A half-written file would pass for a cached one on the next call.
        QFile::remove(output);
        return {};
    }
    return output;
}

static QStringList sine(double seconds, int sampleRate)
{
    // sine(1.0, 96000) gives "sine=frequency=440:sample_rate=96000:duration=1".
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(sampleRate).arg(seconds)};
}

QString MediaFixtures::toneWav(const QString &name, double seconds, int sampleRate, int channels)
{
    return make(name,
                sine(seconds, sampleRate)
                    + QStringList{QStringLiteral("-ac"), QString::number(channels), QStringLiteral("-c:a"),
                                  QStringLiteral("pcm_s16le")});
}

QString MediaFixtures::flac24(const QString &name)
{
    // FLAC takes 24-bit samples in 32-bit containers, so both the format and the raw bit count are
    // given.
    return make(name,
                sine(1.0, 96000)
                    + QStringList{QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
                                  QStringLiteral("flac"), QStringLiteral("-sample_fmt"), QStringLiteral("s32"),
                                  QStringLiteral("-bits_per_raw_sample"), QStringLiteral("24")});
}

QString MediaFixtures::flacWithCover(const QString &name)
{
    const QString cover =
        make(QStringLiteral("cover-picture.png"),
             {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=64x64"),
              QStringLiteral("-frames:v"), QStringLiteral("1")});
    if (cover.isEmpty())
        return {};
    // The tone is input 0 and the picture input 1, which is what the two -map values refer to.
    return make(name,
                sine(1.0, 44100)
                    + QStringList{QStringLiteral("-i"), cover, QStringLiteral("-map"), QStringLiteral("0:a"),
                                  QStringLiteral("-map"), QStringLiteral("1:v"), QStringLiteral("-c:a"),
                                  QStringLiteral("flac"), QStringLiteral("-c:v"), QStringLiteral("png"),
                                  QStringLiteral("-disposition:v"), QStringLiteral("attached_pic"),
                                  QStringLiteral("-metadata"), QStringLiteral("title=Fixture Tone")});
}

QString MediaFixtures::toneMp3(const QString &name)
{
    return make(name,
                sine(1.0, 44100)
                    + QStringList{QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                                  QStringLiteral("128k")});
}

QString MediaFixtures::testsrcMp4(const QString &name, int width, int height, double seconds, bool withAudio)
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1x%2:rate=25:duration=%3").arg(width).arg(height).arg(seconds)};
    // Both inputs must precede the codec options, which would otherwise apply to the second input.
    if (withAudio)
        args += sine(seconds, 44100);
    args += QStringList{QStringLiteral("-c:v"),      QStringLiteral("libx264"),  QStringLiteral("-preset"),
                        QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
    if (withAudio)
        args += QStringList{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest")};
    return make(name, args);
}

QString MediaFixtures::subtitleOnly(const QString &name)
{
    const QString srt = QDir(m_dir).filePath(QStringLiteral("subtitle-source.srt"));
    QFile file(srt);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("1\n00:00:00,000 --> 00:00:01,000\nHello\n\n");
    // Flushes the text to disk before ffmpeg, another process, reads it.
    file.close();
    return make(name, {QStringLiteral("-i"), srt, QStringLiteral("-c:s"), QStringLiteral("srt")});
}

QString MediaFixtures::truncatedMp4(const QString &name)
{
    if (const QString existing = cached(name); !existing.isEmpty())
        return existing;
    const QString whole = testsrcMp4(QStringLiteral("whole-for-truncation.mp4"));
    QFile source(whole);
    if (whole.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    const QString output = QDir(m_dir).filePath(name);
    QFile target(output);
    if (!target.open(QIODevice::WriteOnly))
        return {};
    // Keeps the first third, rounded down: 10000 of 30001 bytes.
    target.write(source.read(source.size() / 3));
    return output;
}

QString MediaFixtures::rotatedPortraitClip(const QString &name)
{
    if (const QString existing = cached(name); !existing.isEmpty())
        return existing;
    const QString upright = make(QStringLiteral("upright-for-") + name,
                                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("testsrc=size=320x180:rate=25:duration=1"), QStringLiteral("-c:v"),
                                  QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
    QFile source(upright);
    if (upright.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    QByteArray movie = source.readAll();
    // tkhd: size, type, version and flags, then the times, track id and duration (20 bytes
    // in version 0, 32 in version 1), 16 bytes of layer, group and volume, then the matrix.
    const qsizetype type = movie.indexOf("tkhd");
    // `type` points at the letters, four bytes into the box; below 4 also covers -1 for not found.
    // The version byte behind them must exist too.
    if (type < 4 || type + 4 >= movie.size()) {
        qWarning("fixture %s: no track header", qPrintable(name));
        return {};
    }
    // The matrix starts 4 + 4 + 20 + 16 = 44 bytes after `type` in version 0, and 56 in version 1.
    const qsizetype matrix = type + 4 + 4 + (movie.at(type + 4) == 1 ? 32 : 20) + 16;
    if (matrix + 36 > movie.size())
        return {};
    // a b u / c d v / x y w in 16.16 (u, v, w in 2.30): a quarter turn.
    const qint32 values[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000};
    // Writes each value big-endian over the old one: 0x10000 becomes 00 01 00 00 and -0x10000
    // becomes FF FF 00 00. The length stays the same, so no box size or offset needs adjusting.
    for (int i = 0; i < 9; ++i) {
        const quint32 value = static_cast<quint32>(values[i]);
        for (int byte = 0; byte < 4; ++byte)
            movie[matrix + i * 4 + byte] = static_cast<char>((value >> (24 - 8 * byte)) & 0xff);
    }
    const QString output = QDir(m_dir).filePath(name);
    QFile target(output);
    if (!target.open(QIODevice::WriteOnly) || target.write(movie) != movie.size())
        return {};
    return output;
}
