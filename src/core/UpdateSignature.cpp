#include "core/UpdateSignature.h"

#include "core/Ed25519.h"
#include "core/StrictBase64.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

namespace UpdateSignature {
namespace {

constexpr qint64 readChunkSize = 1024 * 1024;

QByteArray lowerHex(const QByteArray &digest)
{
    return digest.toHex();
}

} // namespace

QString bundleID()
{
    return QStringLiteral(PELORIN_BUNDLE_ID);
}

QByteArray message(const UpdateManifest &manifest)
{
    const QByteArray notes = manifest.notes ? manifest.notes->toUtf8() : QByteArray();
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
    UpdateManifest signedManifest = manifest;
    signedManifest.sha256 = manifest.sha256.toLower();
    const auto signature = Ed25519::sign(message(signedManifest), privateKey);
    if (!signature)
        return std::unexpected(signature.error());
    signedManifest.signature = QString::fromLatin1(StrictBase64::encode(*signature));
    return signedManifest;
}

bool verify(const UpdateManifest &manifest, QByteArrayView publicKey)
{
    if (publicKey.size() != Ed25519::publicKeySize)
        return false;
    const auto signature = StrictBase64::decode(manifest.signature.toUtf8());
    if (!signature)
        return false;
    return Ed25519::verify(message(manifest), *signature, publicKey);
}

std::expected<QString, CoreError> sha256(const QString &filePath)
{
    QFile file(filePath);
    const auto failure = [&] {
        return std::unexpected(CoreError{QCoreApplication::translate("UpdateSignature", "Could not read %1: %2")
                                             .arg(filePath, file.errorString())});
    };
    // Unbuffered: the chunks go straight from the file to the digest.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failure();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(readChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = file.read(chunk.data(), readChunkSize);
        if (count < 0)
            return failure();
        if (count == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), count));
    }
    return QString::fromLatin1(lowerHex(hash.result()));
}

} // namespace UpdateSignature
