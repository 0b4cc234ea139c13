/*
 * Turns "K/N" into a checked pair, then assigns each key to one shard by its hash modulo N.
 */
#include "model/ShardSelection.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtEndian>

std::expected<ShardSelection, QString> ShardSelection::parse(const QString &shard)
{
    // Nine digits at most keep both numbers within int, so toInt() cannot overflow.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,9})/([0-9]{1,9})$"));
    const QRegularExpressionMatch match = form.match(shard);
    if (!match.hasMatch())
        return std::unexpected(QStringLiteral("a shard is K/N, two whole numbers such as 2/5"));
    const int index = match.captured(1).toInt();
    const int count = match.captured(2).toInt();
    if (count < 1)
        return std::unexpected(QStringLiteral("the number of shards must be at least 1"));
    if (index < 1 || index > count)
        return std::unexpected(QStringLiteral("shard %1 is not among 1 to %2").arg(index).arg(count));
    return ShardSelection(index, count);
}

quint64 ShardSelection::hash(const QString &outputKey)
{
    const QByteArray digest = QCryptographicHash::hash(outputKey.toUtf8(), QCryptographicHash::Sha256);
    // The fixed byte order gives the same number on little-endian and big-endian machines.
    return qFromBigEndian<quint64>(digest.constData());
}

bool ShardSelection::contains(const QString &outputKey) const
{
    // Remainders run from 0 to N-1 but shards from 1: with N = 5, remainder 1 belongs to shard
    // 2/5.
    return hash(outputKey) % quint64(m_count) == quint64(m_index - 1);
}
