#pragma once

#include "ffmpeg/FFmpegTools.h"
#include "settings/ConversionSettings.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class ToolRunner;

// The ffmpeg and ffprobe in use and what they can do: found on the disk at once, their version
// and encoders read from them afterwards. Lives on the GUI thread.
class ToolState : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString renderNodeDirectory; // empty: /dev/dri
        std::optional<QStringList> searchFolders; // absent: the platform's standard folders
        // False: the version and encoders are never asked for, and the tools are ready once found.
        // Only video arguments depend on the encoders; a program converting to an audio format
        // saves two starts of ffmpeg.
        bool readsDetails = true;
    };

    ToolState(ToolRunner &runner, Options options, QObject *parent = nullptr);

    const std::optional<FFmpegTools> &tools() const { return m_tools; }
    const std::optional<QString> &ffmpegVersion() const { return m_ffmpegVersion; }
    const QSet<QString> &softwareEncoders() const { return m_softwareEncoders; }
    const HardwareEncoders &hardwareEncoders() const { return m_hardwareEncoders; }
    // The tools were looked for and, when found, their version and encoders are known.
    bool isReady() const { return m_ready; }

    // Looks for the tools again, `customPath` first; their details follow in the background.
    void refresh(const QString &customPath);

Q_SIGNALS:
    void toolsChanged();
    void ffmpegVersionChanged();
    void softwareEncodersChanged();
    void hardwareEncodersChanged();
    void readyChanged();
    // The details of the latest refresh are all known: what waited for them may go ahead.
    void detailsRead();

private:
    QCoro::Task<> readDetails(FFmpegTools tools, quint64 generation);

    void setTools(const std::optional<FFmpegTools> &tools);
    void setFFmpegVersion(const std::optional<QString> &version);
    void setSoftwareEncoders(const QSet<QString> &encoders);
    void setHardwareEncoders(const HardwareEncoders &encoders);
    void setReady(bool ready);

    ToolRunner &m_runner;
    QString m_renderNodeDirectory;
    std::optional<QStringList> m_searchFolders;
    bool m_readsDetails;
    std::optional<FFmpegTools> m_tools;
    std::optional<QString> m_ffmpegVersion;
    QSet<QString> m_softwareEncoders;
    HardwareEncoders m_hardwareEncoders;
    bool m_ready = false;
    // Counts refreshes, so only the details of the latest one make the tools ready.
    quint64 m_generation = 0;
};
