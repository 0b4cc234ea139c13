#include "ConversionItem.h"

#include <QRandomGenerator>

namespace {
// A version 4 UUID from the seeded generator: the same randomness as createUuid() without a
// system call per item, which counts when a drop adds a hundred thousand files.
QUuid randomUuid()
{
    quint64 bits[2];
    QRandomGenerator::global()->fillRange(bits, 2);
    QByteArray bytes(reinterpret_cast<const char *>(bits), 16);
    bytes[6] = char((bytes[6] & 0x0f) | 0x40);
    bytes[8] = char((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(bytes);
}
} // namespace

ConversionItem::ConversionItem(const QUrl &url, const std::optional<QUrl> &baseFolder, QObject *parent)
    : QObject(parent)
    , m_id(randomUuid())
    , m_url(url)
    , m_baseFolder(baseFolder)
{
}

namespace {
// Writes `value` into `field` and emits `notify` only when it differs.
template<typename T, typename Signal>
void assign(ConversionItem *item, T &field, const T &value, Signal notify)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(item->*notify)();
    Q_EMIT item->changed();
}
} // namespace

void ConversionItem::setInfo(const std::optional<MediaInfo> &info)
{
    m_info = info ? std::make_unique<const MediaInfo>(*info) : nullptr;
    Q_EMIT infoChanged();
    Q_EMIT changed();
}

void ConversionItem::setStatus(const ConversionStatus &status)
{
    assign(this, m_status, status, &ConversionItem::statusChanged);
}

void ConversionItem::setProgress(double progress)
{
    assign(this, m_progress, progress, &ConversionItem::progressChanged);
}

void ConversionItem::setSpeed(std::optional<double> speed)
{
    assign(this, m_speed, speed, &ConversionItem::speedChanged);
}

void ConversionItem::setOutputURL(const std::optional<QUrl> &url)
{
    assign(this, m_outputURL, url, &ConversionItem::outputURLChanged);
}

void ConversionItem::setOutputSize(std::optional<qint64> size)
{
    assign(this, m_outputSize, size, &ConversionItem::outputSizeChanged);
}
