#pragma once

#include "platform/RunningBundle.h"

#include <QHash>

// A running app folder given by the test: any path (or none) and any Info.plist text values.
class FakeRunningBundle final : public RunningBundle
{
public:
    FakeRunningBundle(std::optional<QString> path, QHash<QString, QString> info);

    std::optional<QString> path() const override;
    std::optional<QString> infoText(const QString &key) const override;

private:
    std::optional<QString> m_path;
    QHash<QString, QString> m_info;
};
