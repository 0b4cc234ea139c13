#include "ConversionItem.h"

ConversionItem::ConversionItem(const QUrl &url, const std::optional<QUrl> &baseFolder, QObject *parent)
    : QObject(parent)
    , m_id(QUuid::createUuid())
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
    m_info = info;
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
