#pragma once

#include <QCoreApplication>
#include <QNetworkReply>

#include <chrono>

// How a finished reply failed.
namespace ReplyFailure {

// True for the errors Qt reports when the server answered with a failing HTTP status, as opposed
// to a transfer that failed (no connection, time-out, a reset).
inline bool isHttpStatus(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::ProtocolInvalidOperationError && error <= QNetworkReply::UnknownServerError);
}

// The description of a failed transfer. Qt ends a transfer that saw no data within its timeout
// as cancelled; the updater cancels no transfer on its own without saying why, so that is said.
inline QString description(const QNetworkReply &reply, std::chrono::milliseconds timeout)
{
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QCoreApplication::translate("Updater", "nothing arrived for %1 seconds")
            .arg(QString::number(double(timeout.count()) / 1000.0));
    return reply.errorString();
}

} // namespace ReplyFailure
