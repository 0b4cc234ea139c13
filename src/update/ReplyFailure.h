#pragma once

#include <QNetworkReply>

// How a finished reply failed.
namespace ReplyFailure {

// True for the errors Qt reports when the server answered with a failing HTTP status, as opposed
// to a transfer that failed (no connection, time-out, a reset).
inline bool isHttpStatus(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::ProtocolInvalidOperationError && error <= QNetworkReply::UnknownServerError);
}

} // namespace ReplyFailure
