#pragma once

#include "MediaFixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

// What ffmpeg's own EBU R128 meter reads over finished files: the independent measurement the
// loudness tests compare Pelorin's tags and targets with.
struct MeasuredLoudness
{
    double integrated = NAN;
    double truePeak = NAN;
};

// ffmpeg's ebur128 filter over the whole of the files, played one after another; NaN when
// ffmpeg gave no summary.
inline MeasuredLoudness measureLoudness(const QStringList &paths)
{
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner")};
    QString inputs;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        arguments << QStringLiteral("-i") << paths.at(index);
        inputs += QStringLiteral("[%1:a]").arg(index);
    }
    arguments << QStringLiteral("-filter_complex")
              << inputs + QStringLiteral("concat=n=%1:v=0:a=1,ebur128=peak=true").arg(paths.size())
              << QStringLiteral("-f") << QStringLiteral("null") << QStringLiteral("-");
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(MediaFixtures::ffmpegPath(), arguments);
    MeasuredLoudness measured;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return measured;
    const QString text = QString::fromUtf8(process.readAllStandardError());
    const qsizetype summary = text.lastIndexOf(QStringLiteral("Summary:"));
    if (summary < 0)
        return measured;
    const QString tail = text.sliced(summary);
    static const QRegularExpression integrated(QStringLiteral(R"(I:\s+(-?[0-9.]+) LUFS)"));
    static const QRegularExpression peak(QStringLiteral(R"(Peak:\s+(-?[0-9.]+) dBFS)"));
    measured.integrated = integrated.match(tail).captured(1).toDouble();
    measured.truePeak = peak.match(tail).captured(1).toDouble();
    return measured;
}
