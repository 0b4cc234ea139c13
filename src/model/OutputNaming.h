#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

// Names for outputs that neither an existing file nor a running conversion has: "a.mp3", then
// "a (1).mp3", "a (2).mp3" and so on. A name stays claimed from the launch of its conversion
// until the conversion ends, so two files called "a" never aim at the same output.
class OutputNaming
{
public:
    // The source's file name without its last extension: "a.b.flac" gives "a.b".
    static QString baseName(const QUrl &source);

    // The first of `name.extension`, `name (1).extension`, … in `folder` that is free. An
    // empty extension gives names without a dot.
    QString nextFreeName(const QString &folder, const QString &name, const QString &extension) const;

    void claim(const QString &path) { m_claimed.insert(path); }
    void release(const QString &path) { m_claimed.remove(path); }
    const QSet<QString> &claimed() const { return m_claimed; }

private:
    // No file, dangling link included, and no claim holds the path.
    bool isFree(const QString &path) const;

    QSet<QString> m_claimed;
};
