/*
 * Fixes which bytes a manifest's signature covers, signs and verifies them, and computes SHA-256
 * digests of devices and files. sign and verify both run checkFields and then build the same text
 * with message, so a change to that text makes existing signatures fail. open leads from received
 * bytes to a VerifiedManifest: it limits the size, decodes, checks the fields and numbers, and
 * verifies last, so a document that is both broken and unsigned is reported as malformed.
 */
#include "core/UpdateSignature.h"

#include "core/Ed25519.h"
#include "core/StrictBase64.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace UpdateSignature {
namespace {

constexpr qint64 readChunkSize = 1024 * 1024;

QByteArray lowerHex(const QByteArray &digest)
{
    return digest.toHex();
}

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(UpdateSignature)
};

bool isControl(QChar c)
{
    // 0x1F is refused and a space, 0x20, passes; 0x7F is DEL.
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool isAllowedInNotes(QChar c)
{
    return !isControl(c) || c == u'\n' || c == u'\r' || c == u'\t';
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

ManifestError manifestError(ManifestError::Kind kind, const QString &description)
{
    return {kind, description};
}

} // namespace

QString bundleID()
{
    // The macro must expand to a plain string literal. The value is part of the signed text and is
    // also what UpdateBundle::check expects, so changing it invalidates signatures made before.
    return QStringLiteral(PELORIN_BUNDLE_ID);
}

QByteArray message(const UpdateManifest &manifest)
{
    // Absent and empty notes both hash as empty input, so they give the same message.
    const QByteArray notes = manifest.notes ? manifest.notes->toUtf8() : QByteArray();
    // One field per line. checkFields refuses line breaks in the version, the minimum system and
    // the digest, so none of them can run into the next line; the notes may hold them and
    // therefore enter as 64 hexadecimal digits. The digest is lowered so that its letter case does
    // not matter.
    const QByteArrayList lines{
        QByteArrayLiteral("pelorin-update/1"),
        bundleID().toUtf8(),
        manifest.version.toUtf8(),
        QByteArray::number(manifest.build),
        QByteArray::number(manifest.size),
        manifest.sha256.toLower().toUtf8(),
        manifest.minimumSystem.toUtf8(),
        lowerHex(QCryptographicHash::hash(notes, QCryptographicHash::Sha256)),
    };
    return lines.join('\n');
}

std::expected<void, CoreError> checkFields(const UpdateManifest &manifest)
{
    if (std::any_of(manifest.version.cbegin(), manifest.version.cend(), isControl))
        return std::unexpected(CoreError{Texts::tr("The version of the update holds a control character")});
    if (std::any_of(manifest.minimumSystem.cbegin(), manifest.minimumSystem.cend(), isControl))
        return std::unexpected(CoreError{Texts::tr("The minimum system of the update holds a control character")});
    if (manifest.notes && !std::all_of(manifest.notes->cbegin(), manifest.notes->cend(), isAllowedInNotes))
        return std::unexpected(CoreError{Texts::tr("The release notes of the update hold a control character")});
    // The length is tested too, because all_of accepts an empty text.
    if (manifest.sha256.size() != 64 || !std::all_of(manifest.sha256.cbegin(), manifest.sha256.cend(), isHexDigit))
        return std::unexpected(CoreError{Texts::tr("The digest of the update is not 64 hexadecimal digits")});
    return {};
}

std::expected<QByteArray, CoreError> newPrivateKey()
{
    return Ed25519::newPrivateKey();
}

std::expected<QByteArray, CoreError> publicKey(QByteArrayView privateKey)
{
    return Ed25519::publicKey(privateKey);
}

std::expected<UpdateManifest, CoreError> sign(const UpdateManifest &manifest, QByteArrayView privateKey)
{
    if (const auto checked = checkFields(manifest); !checked)
        return std::unexpected(checked.error());
    UpdateManifest signedManifest = manifest;
    // message lowers the digest on its own; storing it lowered makes the returned manifest show
    // the digits that were signed. A signature already in the manifest is not part of the message
    // and is replaced below.
    signedManifest.sha256 = manifest.sha256.toLower();
    const auto signature = Ed25519::sign(message(signedManifest), privateKey);
    if (!signature)
        return std::unexpected(signature.error());
    signedManifest.signature = QString::fromLatin1(StrictBase64::encode(*signature));
    return signedManifest;
}

bool verify(const UpdateManifest &manifest, QByteArrayView publicKey)
{
    if (publicKey.size() != Ed25519::publicKeySize || !checkFields(manifest))
        return false;
    // A character outside ASCII becomes bytes above 0x7F in UTF-8, which the strict decoder
    // refuses.
    const auto signature = StrictBase64::decode(manifest.signature.toUtf8());
    if (!signature)
        return false;
    return Ed25519::verify(message(manifest), *signature, publicKey);
}

std::expected<VerifiedManifest, ManifestError> open(QByteArrayView body, const UpdatePublicKey &key)
{
    using Kind = ManifestError::Kind;
    // Tested before parsing, so the parser gets no more than the limit; a body of exactly that
    // size still passes.
    if (body.size() > maximumManifestSize)
        return std::unexpected(manifestError(Kind::tooLarge, Texts::tr("The update manifest is larger than 1 MiB")));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(manifestError(
            Kind::malformed, Texts::tr("The update manifest is not valid JSON: %1").arg(parseError.errorString())));
    if (!document.isObject())
        return std::unexpected(manifestError(Kind::malformed, Texts::tr("The update manifest is not a JSON object")));
    // A manifest without a signature is an unsigned one, not a broken one: the rest is decoded
    // and checked as usual and the missing signature reported last.
    QJsonObject object = document.object();
    const QString signatureKey = QStringLiteral("signature");
    // A null signature counts as present and fails below as a wrong type, so as malformed; an
    // empty text decodes and ends as notSigned, like a missing key.
    const bool hasSignature = object.contains(signatureKey);
    if (!hasSignature)
        object.insert(signatureKey, QString());
    auto manifest = UpdateManifest::fromJsonObject(object);
    if (!manifest)
        return std::unexpected(manifestError(Kind::malformed, manifest.error().errorDescription()));
    if (const auto checked = checkFields(*manifest); !checked)
        return std::unexpected(manifestError(Kind::malformed, checked.error().errorDescription()));
    if (manifest->size <= 0)
        return std::unexpected(manifestError(Kind::malformed, Texts::tr("The size of the update is not above 0")));
    if (manifest->build <= 0)
        return std::unexpected(
            manifestError(Kind::malformed, Texts::tr("The build number of the update is not above 0")));
    if (!hasSignature || manifest->signature.isEmpty())
        return std::unexpected(manifestError(Kind::notSigned, Texts::tr("The update manifest is not signed")));
    if (!verify(*manifest, key.bytes()))
        return std::unexpected(
            manifestError(Kind::notSigned, Texts::tr("The update manifest is not signed with the update key")));
    return VerifiedManifest(*std::move(manifest));
}

std::expected<QString, CoreError> sha256(QIODevice &device, const QString &name)
{
    // Reading starts at the device's current position, so the caller must have set it to the start
    // to get the digest of the whole.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(readChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = device.read(chunk.data(), readChunkSize);
        if (count < 0)
            return std::unexpected(CoreError{Texts::tr("Could not read %1: %2").arg(name, device.errorString())});
        if (count == 0)
            break;
        // A read may return fewer bytes than asked for; the rest of the chunk is uninitialized or
        // left from the round before, so only the first count bytes are hashed.
        hash.addData(QByteArrayView(chunk.constData(), count));
    }
    return QString::fromLatin1(lowerHex(hash.result()));
}

std::expected<QString, CoreError> sha256(const QString &filePath)
{
    QFile file(filePath);
    // Unbuffered: the chunks go straight from the file to the digest.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::unexpected(CoreError{Texts::tr("Could not read %1: %2").arg(filePath, file.errorString())});
    return sha256(file, filePath);
}

} // namespace UpdateSignature
