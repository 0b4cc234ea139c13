/*
 * Unpacks an update zip into a temporary folder and examines what came out. check runs the steps
 * in a fixed order: extract, which vets each entry's name and kind before writing it; checkInfo,
 * which compares the identifier and build in Info.plist; and finally the bundle's seal. The later
 * steps work on the files that extract left on disk, and the first failure is returned at once as
 * a CoreError. The temporary folder lasts only as long as the call to check.
 */
#include "UpdateArchive.h"

#include "core/BundleSeal.h"
#include "core/UpdateSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <plist/plist.h>

#include <sys/stat.h>

#include <memory>

namespace UpdateArchive {
namespace {

constexpr QByteArrayView bundleName = "Pelorin.app";
constexpr qint64 maximumInfoSize = 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("UpdateArchive", text);
}

std::unexpected<CoreError> failure(const QString &description)
{
    return std::unexpected(CoreError{description});
}

struct ReaderDeleter
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriterDeleter
{
    void operator()(archive *a) const { archive_write_free(a); }
};
// plist_t is a plain void pointer, so unique_ptr needs a deleter that knows how to free the tree.
struct PlistDeleter
{
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};

QString archiveError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : tr("unknown error");
}

// Only Pelorin.app and what lies inside it, by plain relative names.
bool isBundlePath(QByteArrayView name)
{
    // Folder names in a zip end with a slash; dropping one lets "Pelorin.app/" pass, while
    // "Pelorin.app//" still fails on its empty last step.
    if (name.endsWith('/'))
        name.chop(1);
    // The slash in the prefix matters: without it "Pelorin.app2/x" would be taken for a path
    // inside the bundle.
    if (name != bundleName && !name.startsWith(bundleName.toByteArray() + '/'))
        return false;
    // "Pelorin.app/../x" has the right prefix and is refused here, for its second step.
    const QByteArrayList steps = name.toByteArray().split('/');
    return std::none_of(steps.cbegin(), steps.cend(),
                        [](const QByteArray &step) { return step.isEmpty() || step == "." || step == ".."; });
}

std::expected<void, CoreError> checkEntry(archive_entry *entry, const QString &shownName)
{
    const mode_t type = archive_entry_filetype(entry);
    if (archive_entry_hardlink(entry))
        return failure(tr("The archive entry %1 is a hard link").arg(shownName));
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
        return failure(tr("The archive entry %1 is neither a file, a folder nor a link").arg(shownName));
    if (archive_entry_perm(entry) & (S_ISUID | S_ISGID))
        return failure(tr("The archive entry %1 has the set-uid or set-gid bit").arg(shownName));
    return {};
}

std::expected<void, CoreError> extract(int fd, const QString &folder)
{
    const std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    const std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    if (!reader || !writer)
        return failure(tr("Could not read the archive: out of memory"));
    archive_read_support_format_zip(reader.get());
    // Nothing is written through a link, and every name is checked above to stay inside the folder.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_fd(reader.get(), fd, 64 * 1024) != ARCHIVE_OK)
        return failure(tr("The archive is not a zip archive: %1").arg(archiveError(reader.get())));

    const QByteArray prefix = QFile::encodeName(folder) + '/';
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // Warnings count as failures too: anything but ARCHIVE_OK or the end of the archive stops
        // the extraction.
        if (status != ARCHIVE_OK)
            return failure(tr("Could not read the archive: %1").arg(archiveError(reader.get())));
        // An entry without a readable name gives an empty array, which isBundlePath refuses. The
        // copy is also needed because the entry's own name is replaced below.
        const QByteArray name(archive_entry_pathname(entry));
        const QString shownName = QFile::decodeName(name);
        if (!isBundlePath(name))
            return failure(
                tr("The archive holds %1, which is not inside %2").arg(shownName, QString::fromLatin1(bundleName)));
        if (const auto checked = checkEntry(entry, shownName); !checked)
            return checked;
        // Makes the relative name an absolute one under the staging folder; otherwise the entry
        // would land in the process's working directory.
        archive_entry_set_pathname(entry, (prefix + name).constData());
        if (archive_read_extract2(reader.get(), entry, writer.get()) != ARCHIVE_OK)
            return failure(tr("Could not extract %1: %2").arg(shownName, archiveError(writer.get())));
    }
    // The disk writer can put off folder permissions until it is closed, so an error may still
    // surface here.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return failure(tr("Could not extract the archive: %1").arg(archiveError(writer.get())));
    return {};
}

std::expected<QString, CoreError> stringValue(plist_t dictionary, const char *key)
{
    const plist_t node = plist_dict_get_item(dictionary, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return failure(tr("The Info.plist of the bundle has no text \"%1\"").arg(QLatin1StringView(key)));
    // The text belongs to the node, which root in checkInfo keeps alive; fromUtf8 copies it, so
    // the result may outlive the tree.
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    return QString::fromUtf8(text, qsizetype(length));
}

std::expected<void, CoreError> checkInfo(const QString &bundle, qint64 build)
{
    QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return failure(tr("The bundle has no Contents/Info.plist that can be read: %1").arg(file.errorString()));
    // Asking for one byte beyond the limit tells a file of exactly 1048576 bytes, which is
    // accepted, from a longer one, without reading the longer one whole.
    const QByteArray bytes = file.read(maximumInfoSize + 1);
    if (bytes.size() > maximumInfoSize)
        return failure(tr("The Info.plist of the bundle is too large"));
    // Stays null if parsing fails, which the check below looks for; unique_ptr does not call its
    // deleter on null.
    plist_t parsed = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &parsed);
    const std::unique_ptr<void, PlistDeleter> root(parsed);
    if (!parsed || plist_get_node_type(parsed) != PLIST_DICT)
        return failure(tr("The Info.plist of the bundle is not a property list"));

    const auto identifier = stringValue(parsed, "CFBundleIdentifier");
    if (!identifier)
        return std::unexpected(identifier.error());
    if (*identifier != UpdateSignature::bundleID())
        return failure(tr("The bundle's identifier is %1, not %2").arg(*identifier, UpdateSignature::bundleID()));
    const auto version = stringValue(parsed, "CFBundleVersion");
    if (!version)
        return std::unexpected(version.error());
    // Compared as text, so for build 42 only "42" passes; "042" and "42.0" do not.
    if (*version != QString::number(build))
        return failure(tr("The bundle's build is %1, not %2").arg(*version).arg(build));
    return {};
}

} // namespace

std::expected<void, CoreError> check(int fd, qint64 build, const UpdatePublicKey &key)
{
    const QTemporaryDir staging;
    if (!staging.isValid())
        return failure(tr("Could not create a temporary folder: %1").arg(staging.errorString()));
    // The safe-link check of the extraction looks at every step of the path, the temporary
    // folder's own included, so it gets one without links.
    const QString folder = QFileInfo(staging.path()).canonicalFilePath();
    if (const auto extracted = extract(fd, folder); !extracted)
        return extracted;
    const QString bundle = folder + u'/' + QString::fromLatin1(bundleName);
    // An archive with no entries gets through extract, as does one holding Pelorin.app as a plain
    // file; both are stopped here.
    if (!QFileInfo(bundle).isDir())
        return failure(tr("The archive holds no %1").arg(QString::fromLatin1(bundleName)));
    if (const auto info = checkInfo(bundle, build); !info)
        return info;
    if (const auto sealed = BundleSeal::check(bundle, key.bytes()); !sealed)
        return failure(
            tr("The seal of the bundle in the archive does not verify: %1").arg(sealed.error().errorDescription()));
    return {};
}

} // namespace UpdateArchive
