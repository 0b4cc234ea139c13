/*
 * Applies changes to a list item and tells its listener about them. A tracked setter stores the
 * value first and then passes its flag through `notify`, so the listener reads the new state from
 * the item it is handed. Loudness and failure details are stored silently, so the status change
 * that follows them is what makes them seen.
 */
#include "ConversionItem.h"

#include <QRandomGenerator>

#include <array>
#include <cstring>

namespace {
// A version 4 UUID from the seeded generator: the same randomness as createUuid() without a
// system call per item, which counts when a drop adds a hundred thousand files.
QUuid randomUuid()
{
    std::array<quint64, 2> bits;
    QRandomGenerator::global()->fillRange(bits.data(), qsizetype(bits.size()));
    std::array<uchar, 16> bytes;
    std::memcpy(bytes.data(), bits.data(), bytes.size());
    // The high half of byte 6 is the version, the low half stays random: 0xa7 becomes 0x47.
    bytes[6] = uchar((bytes[6] & 0x0f) | 0x40);
    // The top two bits of byte 8 become 10, the RFC 4122 variant: 0xff becomes 0xbf.
    bytes[8] = uchar((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}
} // namespace

ConversionItem::ConversionItem(const QUrl &url, const std::optional<QUrl> &baseFolder, QObject *parent)
    : QObject(parent)
    , m_id(randomUuid())
    , m_url(url)
    , m_baseFolder(baseFolder)
{}

void ConversionItem::notify(Fields fields)
{
    if (m_listener)
        m_listener->listedItemChanged(*this, fields);
}

namespace {
// Writes `value` into `field`; true when it differed.
template<typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

void ConversionItem::setInfo(const std::optional<MediaInfo> &info)
{
    // The old object is destroyed here, so a pointer taken from `info()` earlier must not be used
    // afterwards.
    m_info = info ? std::make_unique<const MediaInfo>(*info) : nullptr;
    notify(Field::info);
}

void ConversionItem::setStatus(const ConversionStatus &status)
{
    // Runs before the comparison below, so stale results go even when the status repeats, and are
    // gone before the listener hears. Turning `failed` keeps the details stored just before.
    if (!status.is(ConversionStatus::failed))
        m_failureDetails.reset();
    if (status.is(ConversionStatus::waiting) || status.is(ConversionStatus::converting))
        m_loudness.reset();
    if (!assign(m_status, status))
        return;
    notify(Field::status);
}

void ConversionItem::setFailureDetails(FailureDetails details)
{
    m_failureDetails = std::make_unique<const FailureDetails>(std::move(details));
}

void ConversionItem::setProgress(double progress)
{
    if (!assign(m_progress, progress))
        return;
    notify(Field::progress);
}

void ConversionItem::setSpeed(std::optional<double> speed)
{
    if (!assign(m_speed, speed))
        return;
    notify(Field::speed);
}

void ConversionItem::setOutputURL(const std::optional<QUrl> &url)
{
    if (!assign(m_outputURL, url))
        return;
    notify(Field::outputURL);
}

void ConversionItem::setLoudness(const std::optional<Loudness> &loudness)
{
    m_loudness = loudness ? std::make_unique<const Loudness>(*loudness) : nullptr;
}

void ConversionItem::setOutputSize(std::optional<qint64> size)
{
    if (!assign(m_outputSize, size))
        return;
    notify(Field::outputSize);
}

bool ConversionItem::suits(const OutputFormat &format) const
{
    if (!m_info)
        return true;
    return format.isVideo() ? m_info->video.has_value() : m_info->audio.has_value();
}
