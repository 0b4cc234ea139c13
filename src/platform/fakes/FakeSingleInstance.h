#pragma once

#include "platform/SingleInstance.h"

// A single-instance service that answers as told and records what was forwarded; tests make
// it emit the requests of another launch themselves.
class FakeSingleInstance : public SingleInstance
{
    Q_OBJECT
public:
    explicit FakeSingleInstance(QObject *parent = nullptr)
        : SingleInstance(parent)
    {}

    bool claim() override { return claims; }
    bool forward(const QList<QUrl> &files) override
    {
        forwarded.append(files);
        return forwardAnswer;
    }

    bool claims = true;
    bool forwardAnswer = true;
    QList<QList<QUrl>> forwarded;
};
