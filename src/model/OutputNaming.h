#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// Names for outputs that neither an existing file nor a running conversion has: "a.mp3", then
// "a (1).mp3", "a (2).mp3" and so on. A name stays claimed from the launch of its conversion
// until the conversion ends, so two files called "a" never aim at the same output.
class OutputNaming
{
public:
    // The source's file name without its last extension: "a.b.flac" gives "a.b".
    static QString baseName(const QUrl &source);

    // The first of `name.extension`, `name (1).extension`, … in `folder` that is free. An
    // empty extension gives names without a dot. With `fit`, a name too long for the folder's
    // file system has `name` cut to fit, between characters (a name made from tags); without,
    // it stays as it is and the conversion says it is too long.
    QString nextFreeName(const QString &folder, const QString &name, const QString &extension, bool fit = false) const;

    // `name.extension` (n = 0) or `name (n).extension`, with a `limit` `name` cut so that the
    // whole takes at most that many bytes.
    static QString fileName(const QString &name, qint64 n, const QString &extension,
                            std::optional<qsizetype> limit = std::nullopt);
    // The longest name in bytes that the file system holding `folder` (or the nearest folder
    // above it that exists) takes; 255 when it cannot be asked.
    static qsizetype nameLimit(const QString &folder);

    void claim(const QString &path) { m_claimed.insert(path); }
    void release(const QString &path) { m_claimed.remove(path); }
    const QSet<QString> &claimed() const { return m_claimed; }

private:
    // No file, dangling link included, and no claim holds the path.
    bool isFree(const QString &path) const;

    QSet<QString> m_claimed;
};
