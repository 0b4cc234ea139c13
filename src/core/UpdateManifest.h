#pragma once

#include "core/CoreError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <expected>
#include <optional>

// The server's description of the newest published build ("latest.json").
struct UpdateManifest
{
    QString version;
    qint64 build = 0;
    qint64 size = 0;
    QString sha256; // hexadecimal digest of the archive
    QString minimumSystem; // dotted version numbers
    std::optional<QString> notes;
    QString signature; // base64 of the Ed25519 signature over UpdateSignature::message

    friend bool operator==(const UpdateManifest &, const UpdateManifest &) = default;

    // Every required key with its JSON type, or the whole document fails. Other keys are ignored.
    static std::expected<UpdateManifest, CoreError> fromJson(QByteArrayView json);
    static std::expected<UpdateManifest, CoreError> fromJsonObject(const QJsonObject &object);

    // The same keys; "notes" only when present.
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;
};
