#pragma once

#include "core/CoreError.h"

#include <QByteArray>
#include <QHash>

#include <expected>
#include <vector>

// The listing of an application folder that its seal signs (the CodeResources text, see
// BundleSeal.h): every directory, file and link under the folder but the seal's own, walked
// without following links, each link resolved through the others so that none leads out.
class BundleWalk
{
public:
    // The listing of the bundle folder open as `rootFd`.
    static std::expected<QByteArray, CoreError> resources(int rootFd);

private:
    enum class Kind { directory, file, executable, link };

    struct Entry
    {
        QByteArray path;
        Kind kind;
        QByteArray value; // hexadecimal digest of a file, raw target of a link
    };

    std::expected<void, CoreError> walk(int folderFd, const QByteArray &prefix, int depth);
    std::expected<void, CoreError> add(int folderFd, const QByteArray &name, const QByteArray &path, int depth);
    std::expected<void, CoreError> checkLinks() const;
    QByteArray listing();
    static QByteArrayView kindWord(Kind kind);
    static bool staysInside(const QByteArray &linkPath, const QHash<QByteArray, QByteArray> &targets);

    std::vector<Entry> m_entries;
};
