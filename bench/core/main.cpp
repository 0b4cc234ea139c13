// Times the archive digest and the bundle seal on generated data:
//   pelorin-bench-core [archive MiB, default 512] [bundle files, default 5000]
#include "core/BundleSeal.h"
#include "core/Ed25519.h"
#include "core/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void report(const char *what, qint64 milliseconds, const QString &detail)
{
    // The cast makes the argument the long long that %lld reads, whatever type qint64 is on the
    // platform.
    std::printf("%-28s %8lld ms  %s\n", what, static_cast<long long>(milliseconds), qPrintable(detail));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qint64 archiveMiB = arguments.value(1, QStringLiteral("512")).toLongLong();
    const int bundleFiles = arguments.value(2, QStringLiteral("5000")).toInt();
    QTemporaryDir dir;
    // Text that is not a number converts to 0, so a mistyped argument ends here with code 2, as a
    // zero or negative one does. Code 1 is kept for steps that fail later.
    if (!dir.isValid() || archiveMiB <= 0 || bundleFiles <= 0)
        return 2;

    const QString archive = dir.filePath(QStringLiteral("archive.zip"));
    {
        // The end of this block destroys the file object, which flushes and closes it, so the
        // digest reads the complete archive.
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1024 * 1024, '\0');
        for (qint64 i = 0; i < archiveMiB; ++i) {
            // Each block is filled with the low byte of its index: block 1 holds 0x01 bytes, and
            // block 256 holds zeros again like block 0.
            block.fill(char(i));
            file.write(block);
        }
    }
    QElapsedTimer timer;
    timer.start();
    const auto digest = UpdateSignature::sha256(archive);
    const qint64 digestTime = timer.elapsed();
    if (!digest)
        return 1;
    // 512 MiB in 400 ms gives 512 * 1000 / 400 = 1280 MiB/s. A time of 0 ms is raised to 1 so that
    // the division holds.
    report("sha256 of archive", digestTime,
           QStringLiteral("%1 MiB, %2 MiB/s")
               .arg(archiveMiB)
               .arg(archiveMiB * 1000.0 / std::max<qint64>(digestTime, 1), 0, 'f', 0));
    QFile::remove(archive);

    const QString bundle = dir.filePath(QStringLiteral("Bench.app"));
    const QByteArray content(16 * 1024, 'b');
    for (int i = 0; i < bundleFiles; ++i) {
        // A hundred files share a folder: file 250 goes to folder 2, and the default 5000 files
        // fill folders 0 to 49.
        const QString folder = bundle + QStringLiteral("/Contents/Resources/%1").arg(i / 100);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/file%1.dat").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
    }
    const QByteArray privateKey = Ed25519::newPrivateKey().value();
    const QByteArray publicKey = Ed25519::publicKey(privateKey).value();
    const QString bundleDetail = QStringLiteral("%1 files of 16 KiB").arg(bundleFiles);

    // Restarting here keeps writing the files and making the keys out of the sealing time.
    timer.restart();
    if (!BundleSeal::seal(bundle, privateKey))
        return 1;
    report("seal bundle", timer.elapsed(), bundleDetail);

    timer.restart();
    if (!BundleSeal::verify(bundle, publicKey))
        return 1;
    report("verify bundle seal", timer.elapsed(), bundleDetail);

    // A failing check also says what differs; that must cost no more than the pass.
    QFile extra(bundle + QStringLiteral("/Contents/Resources/extra.dat"));
    if (!extra.open(QIODevice::WriteOnly) || extra.write(content) != content.size())
        return 1;
    // Closing flushes the buffered content, so the check meets the added file at its full size.
    extra.close();
    timer.restart();
    // The test is reversed here: the bundle gained a file after it was sealed, so a check that
    // passes is the failure.
    if (BundleSeal::verify(bundle, publicKey))
        return 1;
    report("verify changed bundle", timer.elapsed(), bundleDetail);
    return 0;
}
