/*
 * Backs a QSettings store with a single JSON object on disk. One reader serves QSettings through
 * the registered format, the probe that runs before a store is opened, and the comparison of the
 * disk with the values in memory. The probe must come first, because a bad file has to be renamed
 * before QSettings takes over the path.
 */
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    // An empty or blank file is an empty store, so it is not moved aside as corrupt.
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    map = document.object().toVariantMap();
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented);
    return device.write(bytes) == bytes.size();
}

bool isReadable(const QString &path)
{
    QFile file(path);
    // A missing file passes, as on a first launch: there is nothing to move aside.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QSettings::SettingsMap map;
    return readJson(file, map);
}

QString freeAsideName(const QString &path)
{
    const QString base = path + QStringLiteral(".corrupt");
    QString candidate = base;
    // With ".corrupt" and ".corrupt.1" both taken, the loop stops at ".corrupt.2".
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = base + QLatin1Char('.') + QString::number(n);
    return candidate;
}

} // namespace

namespace SettingsFile {

QSettings::Format jsonFormat()
{
    // Each registerFormat call takes up another format slot, so the static registers once and
    // keeps the result.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

QString defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Pelorin/Pelorin.json"));
}

OpenedSettings openReportingMoves(const QString &path)
{
    OpenedSettings opened;
    if (!isReadable(path)) {
        const QString aside = freeAsideName(path);
        if (QFile::rename(path, aside))
            opened.movedAside = aside;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    opened.settings = std::make_unique<QSettings>(path, jsonFormat());
    opened.settings->setFallbacksEnabled(false);
    return opened;
}

bool isSaved(const QSettings &settings)
{
    QFile file(settings.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QSettings::SettingsMap onDisk;
    if (!readJson(file, onDisk))
        return false;
    // The held side comes from QSettings' memory, so it includes changes not yet written to disk.
    QSettings::SettingsMap held;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        held.insert(key, settings.value(key));
    // Compared as JSON, the form both were written in.
    return QJsonObject::fromVariantMap(onDisk) == QJsonObject::fromVariantMap(held);
}

} // namespace SettingsFile
