#pragma once

#include <QString>

#include <expected>

// One part of a large batch, shard K of N, so several processes (on one machine or many) can
// share it without talking to each other. A file belongs to the shard chosen by a stable hash
// of its output key: the output's folder relative to the destination and its name without
// extension. Every file that competes for one output name therefore lands in the same shard,
// and N shards over one shared destination name their outputs exactly as one run would.
class ShardSelection
{
public:
    // "K/N" with 1 <= K <= N; a message saying what is wrong otherwise.
    static std::expected<ShardSelection, QString> parse(const QString &shard);

    int index() const { return m_index; } // 1-based
    int count() const { return m_count; }

    bool contains(const QString &outputKey) const;
    // The same on every machine and every run: the first 8 bytes of SHA-256 of the key's UTF-8.
    static quint64 hash(const QString &outputKey);

private:
    ShardSelection(int index, int count)
        : m_index(index)
        , m_count(count)
    {}

    int m_index;
    int m_count;
};
