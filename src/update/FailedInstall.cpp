/*
 * Turns the record of a failed install into compact JSON and back, and describes an app folder as
 * one text, so that two situations can be compared as plain strings.
 */
#include "update/FailedInstall.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace {

QString statusOf(const QString &path)
{
    struct stat status
    {};
    // With `lstat`, a link in the folder's place is described itself, not what it points to.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    // Device, inode, mode in octal and owner, such as "2049:131:40755:1000"; the mode includes the
    // file type.
    return QStringLiteral("%1:%2:%3:%4")
        .arg(quint64(status.st_dev))
        .arg(quint64(status.st_ino))
        .arg(quint64(status.st_mode), 0, 8)
        .arg(quint64(status.st_uid));
}

} // namespace

QString FailedInstall::toText() const
{
    const QJsonObject object{{QStringLiteral("build"), build},
                             {QStringLiteral("version"), version},
                             {QStringLiteral("reason"), reason},
                             {QStringLiteral("situation"), situation},
                             {QStringLiteral("reported"), reported}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<FailedInstall> FailedInstall::fromText(const QString &text)
{
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    // Unparsable text gives an empty object, so `build` falls to 0 and the record is refused.
    // Other absent fields just become empty or false.
    const qint64 build = object.value(QStringLiteral("build")).toInteger(0);
    if (build <= 0)
        return std::nullopt;
    return FailedInstall{
        build, object.value(QStringLiteral("version")).toString(), object.value(QStringLiteral("reason")).toString(),
        object.value(QStringLiteral("situation")).toString(), object.value(QStringLiteral("reported")).toBool()};
}

QString FailedInstall::situationOf(const QString &app, qint64 runningBuild)
{
    return statusOf(app) + u' ' + statusOf(QFileInfo(app).absolutePath()) + u' ' + QString::number(runningBuild);
}
