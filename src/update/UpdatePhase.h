#pragma once

#include "core/UpdateManifest.h"

#include <QString>

#include <optional>

// Where the updater stands. Two phases are equal when their kinds and their payloads are.
class UpdatePhase
{
public:
    enum class Kind {
        idle, // no check has ended since launch
        checking, // fetching and judging the manifest
        upToDate, // the last check found nothing newer for this copy
        downloading, // the manifest's archive is being downloaded, checked and staged
        ready, // the manifest's app is staged and can be installed
        installing, // the staged app has replaced the running one; a restart is pending
        failed, // the last check or install failed, for message()
        olderOffered, // the server offers a build older than one already running or verified
    };

    UpdatePhase() = default;

    static UpdatePhase idle() { return {}; }
    static UpdatePhase checking() { return UpdatePhase(Kind::checking, std::nullopt, {}); }
    static UpdatePhase upToDate() { return UpdatePhase(Kind::upToDate, std::nullopt, {}); }
    static UpdatePhase downloading(const UpdateManifest &manifest) { return {Kind::downloading, manifest, {}}; }
    static UpdatePhase ready(const UpdateManifest &manifest) { return {Kind::ready, manifest, {}}; }
    static UpdatePhase installing(const UpdateManifest &manifest) { return {Kind::installing, manifest, {}}; }
    static UpdatePhase failed(const QString &message) { return {Kind::failed, std::nullopt, message}; }
    // Said, not shouted: a server that lags behind, or an attempt to roll back, is nothing the
    // person can act on, so it gets no banner and the check is retried on the usual schedule.
    static UpdatePhase olderOffered(const QString &message) { return {Kind::olderOffered, std::nullopt, message}; }

    Kind kind() const { return m_kind; }
    // The manifest of downloading, ready and installing.
    const std::optional<UpdateManifest> &manifest() const { return m_manifest; }
    // The reason of failed and olderOffered, for the person.
    const QString &message() const { return m_message; }

    friend bool operator==(const UpdatePhase &, const UpdatePhase &) = default;

private:
    UpdatePhase(Kind kind, std::optional<UpdateManifest> manifest, QString message)
        : m_kind(kind)
        , m_manifest(std::move(manifest))
        , m_message(std::move(message))
    {}

    Kind m_kind = Kind::idle;
    std::optional<UpdateManifest> m_manifest;
    QString m_message;
};
