#pragma once

#include "core/BundleSeal.h"
#include "core/UpdateManifest.h"
#include "core/UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace UpdatePublication {

// Creates missing parent folders and replaces earlier content. Empty permissions mean that the
// file keeps the mode it has or gets by default; a short write counts as a failure.
inline bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

inline QByteArray infoPlist(const QMap<QString, QString> &values)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        xml += "\t<key>" + it.key().toUtf8() + "</key>\n\t<string>" + it.value().toUtf8() + "</string>\n";
    return xml + "</dict>\n</plist>\n";
}

// An app folder whose Pelorin executable appends `name` to the file named by PELORIN_TEST_MARKER.
inline bool makeApp(const QString &app, const QMap<QString, QString> &info, const QByteArray &name)
{
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    return QDir().mkpath(app + QStringLiteral("/Contents/Resources"))
        && writeFile(app + QStringLiteral("/Contents/Info.plist"), infoPlist(info))
        && writeFile(app + QStringLiteral("/Contents/MacOS/Pelorin"),
                     "#!/bin/sh\necho " + name + " >> \"$PELORIN_TEST_MARKER\"\n", executable)
        && writeFile(app + QStringLiteral("/Contents/Resources/notes.txt"), "Release notes of " + name + "\n");
}

// Describes one archive member for make_zip.py. The data is base64 because a JSON string cannot
// hold arbitrary bytes; for a link it is the target.
inline QJsonObject entry(const QString &name, const char *kind, int mode, const QByteArray &data = {})
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("kind"), QString::fromLatin1(kind)},
            {QStringLiteral("mode"), mode},
            {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}};
}

// The entries of a folder tree, named from `prefix` on, links kept as links.
inline QJsonArray treeEntries(const QString &folder, const QString &prefix)
{
    QJsonArray entries;
    // The iterator below does not return the folder itself, so its entry is added by hand.
    entries.append(entry(prefix + QLatin1Char('/'), "dir", 0755));
    // System is needed for broken links, which QDir otherwise leaves out.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths.append(it.next());
    // The iterator promises no order; sorting gives the same archive order each time and puts a
    // folder before its contents.
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        // With folder "/w/Pelorin.app" and prefix "Pelorin.app", the path
        // "/w/Pelorin.app/Contents" becomes "Pelorin.app/Contents".
        const QString name = prefix + path.mid(folder.size());
        // lstat describes a link itself, where stat would follow it and the link would be archived
        // as its target.
        struct stat status = {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        // Keeps the permission, set-id and sticky bits and drops the file type.
        const int mode = int(status.st_mode & 07777);
        if (S_ISLNK(status.st_mode)) {
            QByteArray target(4096, '\0');
            // readlink adds no terminator and returns the length, or -1 on failure, which becomes
            // an empty target below.
            const ssize_t length =
                ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
            entries.append(entry(name, "link", 0777, target.left(qMax<ssize_t>(length, 0))));
        } else if (S_ISDIR(status.st_mode)) {
            entries.append(entry(name + QLatin1Char('/'), "dir", mode));
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            entries.append(entry(name, "file", mode, file.readAll()));
        }
    }
    return entries;
}

inline bool writeZip(const QString &path, const QJsonArray &entries)
{
    QProcess zip;
    zip.setProgram(QStringLiteral("/usr/bin/python3"));
    zip.setArguments({QStringLiteral(PELORIN_UPDATE_FIXTURES_DIR "/make_zip.py"), path});
    zip.setProcessChannelMode(QProcess::ForwardedChannels);
    zip.start();
    zip.write(QJsonDocument(entries).toJson(QJsonDocument::Compact));
    // Closing the channel ends the script's standard input, which marks the end of the JSON.
    zip.closeWriteChannel();
    return zip.waitForFinished(120000) && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}

// Renames `from` to `to` (of the same length) in the zip's central directory only, leaving its
// local header as it was. False when no record names `from`.
inline bool renameInDirectoryOnly(QByteArray &zip, const QByteArray &from, const QByteArray &to)
{
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        const qsizetype length = quint8(zip.at(at + 28)) | (quint8(zip.at(at + 29)) << 8);
        if (zip.mid(at + 46, length) == from && from.size() == to.size()) {
            zip.replace(at + 46, length, to);
            return true;
        }
    }
    return false;
}

// One published build: what the app folder holds, how it is sealed and zipped, and the manifest
// that describes it. Every hook runs at its step so that a test can spoil exactly one thing.
struct Publication
{
    qint64 build = 2;
    QString version = QStringLiteral("2.0");
    QString bundleName = QStringLiteral("Pelorin.app");
    QMap<QString, QString> info; // Info.plist; filled with the right values when empty
    QByteArray sealKey; // private key of the seal
    QByteArray manifestKey; // private key of the manifest
    std::function<void(const QString &app)> beforeSeal;
    std::function<void(const QString &app)> afterSeal;
    QJsonArray extraEntries; // appended to the archive after the app folder
    std::function<void(QByteArray &)> zipped; // the archive's bytes, changed before they are signed
    std::function<void(UpdateManifest &)> beforeSigning;
    std::function<void(QJsonObject &)> afterSigning;
    std::function<void(QByteArray &)> servedArchive; // the bytes served, changed after signing
};

// Builds the app folder in `work`, zips it and writes latest.json and Pelorin-<build>.zip to `www`.
inline bool publish(const Publication &publication, const QString &work, const QString &www)
{
    const QString app = work + QLatin1Char('/') + publication.bundleName;
    QMap<QString, QString> info = publication.info;
    if (info.isEmpty()) {
        info = {{QStringLiteral("CFBundleIdentifier"), UpdateSignature::bundleID()},
                {QStringLiteral("CFBundleShortVersionString"), publication.version},
                {QStringLiteral("CFBundleVersion"), QString::number(publication.build)}};
    }
    if (!makeApp(app, info, "build-" + QByteArray::number(publication.build)))
        return false;
    if (publication.beforeSeal)
        publication.beforeSeal(app);
    if (!BundleSeal::seal(app, publication.sealKey))
        return false;
    if (publication.afterSeal)
        publication.afterSeal(app);

    QJsonArray entries = treeEntries(app, publication.bundleName);
    for (const QJsonValue &extra : publication.extraEntries)
        entries.append(extra);
    const QString zipPath = work + QStringLiteral("/archive.zip");
    if (!writeZip(zipPath, entries))
        return false;
    QFile zip(zipPath);
    if (!zip.open(QIODevice::ReadOnly))
        return false;
    QByteArray archive = zip.readAll();
    if (publication.zipped)
        publication.zipped(archive);

    UpdateManifest manifest;
    manifest.version = publication.version;
    manifest.build = publication.build;
    manifest.size = archive.size();
    manifest.sha256 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    manifest.minimumSystem = QStringLiteral("2.17");
    manifest.notes = QStringLiteral("Faster conversions");
    if (publication.beforeSigning)
        publication.beforeSigning(manifest);
    const auto signedManifest = UpdateSignature::sign(manifest, publication.manifestKey);
    if (!signedManifest)
        return false;
    QJsonObject json = signedManifest->toJsonObject();
    if (publication.afterSigning)
        publication.afterSigning(json);
    if (publication.servedArchive)
        publication.servedArchive(archive);
    return writeFile(www + QStringLiteral("/latest.json"), QJsonDocument(json).toJson())
        && writeFile(www + QStringLiteral("/Pelorin-%1.zip").arg(publication.build), archive);
}

} // namespace UpdatePublication
