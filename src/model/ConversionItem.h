#pragma once

#include "media/CueTrackRef.h"
#include "media/Loudness.h"
#include "media/MediaInfo.h"
#include "model/ConversionStatus.h"
#include "settings/ConversionSettings.h"
#include "settings/OutputFormat.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

// What a failed conversion leaves to look at besides its message: the program and arguments it
// ran and the last lines it wrote.
struct FailureDetails
{
    QStringList command;
    QString output;
};

// One source file in the list. Tracked fields notify the listener only on a real change, except
// `info`, which notifies on every write. Lives and is written on the GUI thread only.
class ConversionItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(ConversionStatus status READ status)
    Q_PROPERTY(double progress READ progress)
    Q_PROPERTY(std::optional<double> speed READ speed)
    Q_PROPERTY(std::optional<QUrl> outputURL READ outputURL)
    Q_PROPERTY(std::optional<qint64> outputSize READ outputSize)

public:
    // The tracked fields, as a list view asks which parts of a row to repaint.
    enum class Field : quint8 { info = 1, status = 2, progress = 4, speed = 8, outputURL = 16, outputSize = 32 };
    Q_DECLARE_FLAGS(Fields, Field)
    Q_FLAG(Fields)

    // The list that holds an item hears of every change without a connection per item,
    // which would cost more than the item itself in a list of a hundred thousand.
    class Listener
    {
    public:
        virtual void listedItemChanged(ConversionItem &item, Fields fields) = 0;

    protected:
        ~Listener() = default;
    };

    ConversionItem(const QUrl &url, const std::optional<QUrl> &baseFolder, QObject *parent = nullptr);

    QUuid id() const { return m_id; }
    const QUrl &url() const { return m_url; }
    const std::optional<QUrl> &baseFolder() const { return m_baseFolder; }

    // The analysis result; null until a probe succeeded.
    const MediaInfo *info() const { return m_info.get(); }
    // The analysed file has what `format` is made from: a picture for a video format, sound for
    // an audio one. A file not analysed yet is not known to lack either.
    bool suits(const OutputFormat &format) const;
    const ConversionStatus &status() const { return m_status; }
    double progress() const { return m_progress; }
    std::optional<double> speed() const { return m_speed; }
    const std::optional<QUrl> &outputURL() const { return m_outputURL; }
    std::optional<qint64> outputSize() const { return m_outputSize; }
    // What the conversion measured of its output's loudness, when it was asked to; written
    // before the status turns `done`, so it is not a tracked field.
    std::optional<Loudness> loudness() const { return m_loudness ? std::optional(*m_loudness) : std::nullopt; }
    // The settings of the batch that made the item `done`; null for an item never converted.
    // Shared by every item of that batch; not a tracked field (written with the outcome).
    const ConversionSettings *convertedWith() const { return m_convertedWith.get(); }
    void setConvertedWith(std::shared_ptr<const ConversionSettings> settings) { m_convertedWith = std::move(settings); }
    // Set for a conversion that failed; gone once the status is anything but `failed`.
    const FailureDetails *failureDetails() const { return m_failureDetails.get(); }

    void setInfo(const std::optional<MediaInfo> &info);
    void setStatus(const ConversionStatus &status);
    void setProgress(double progress);
    void setSpeed(std::optional<double> speed);
    void setOutputURL(const std::optional<QUrl> &url);
    void setOutputSize(std::optional<qint64> size);
    void setLoudness(const std::optional<Loudness> &loudness);
    // Not a tracked field: it is written just before the status turns `failed`.
    void setFailureDetails(FailureDetails details);

    // Set for one track of an album kept as one file (`url` has the track's number as its fragment);
    // its analysis is narrowed to the track.
    const std::optional<CueTrackRef> &cueTrack() const { return m_cueTrack; }
    void setCueTrack(const std::optional<CueTrackRef> &track) { m_cueTrack = track; }

    // At most one listener: the list the item is in. Null detaches it.
    void setListener(Listener *listener) { m_listener = listener; }

private:
    void notify(Fields fields);

    const QUuid m_id;
    const QUrl m_url;
    const std::optional<QUrl> m_baseFolder;
    // Held out of line: most of a long list is never analysed at once, and an item stays small.
    std::unique_ptr<const MediaInfo> m_info;
    ConversionStatus m_status;
    double m_progress = 0;
    std::optional<double> m_speed;
    std::optional<QUrl> m_outputURL;
    std::optional<qint64> m_outputSize;
    std::unique_ptr<const FailureDetails> m_failureDetails;
    std::unique_ptr<const Loudness> m_loudness; // out of line: most items are never measured
    std::optional<CueTrackRef> m_cueTrack;
    std::shared_ptr<const ConversionSettings> m_convertedWith;
    Listener *m_listener = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ConversionItem::Fields)
