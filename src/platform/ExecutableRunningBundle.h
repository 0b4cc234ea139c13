#pragma once

#include "platform/RunningBundle.h"

#include <QHash>

// Finds the app folder from the path of the running executable: the folder two levels above the
// executable's own folder when its name ends in ".app". Info.plist is read once, on first use.
class ExecutableRunningBundle final : public RunningBundle
{
public:
    // `executablePath` defaults to this process's executable, as the kernel reports it.
    explicit ExecutableRunningBundle(const QString &executablePath = {});

    std::optional<QString> path() const override;
    std::optional<QString> infoText(const QString &key) const override;

private:
    std::optional<QString> m_path;
    mutable std::optional<QHash<QString, QString>> m_info;
};
