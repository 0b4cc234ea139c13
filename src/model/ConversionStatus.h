#pragma once

#include <QMetaType>
#include <QString>

// Where an item stands in its life. Only `failed` carries a payload: the message shown. A
// `done` item may be one that was not converted because its output was already there.
class ConversionStatus
{
public:
    enum Kind : quint8 { probing, ready, waiting, converting, done, failed, cancelled };

    constexpr ConversionStatus(Kind kind = probing)
        : m_kind(kind)
    {}
    static ConversionStatus failure(const QString &message) { return ConversionStatus(failed, message); }
    static ConversionStatus alreadyConverted()
    {
        ConversionStatus status(done);
        status.m_alreadyConverted = true;
        return status;
    }

    Kind kind() const { return m_kind; }
    bool is(Kind kind) const { return m_kind == kind; }
    // The failure message; empty for every other case.
    const QString &message() const { return m_message; }
    // Done without a conversion: an output at least as new as the source was already there.
    bool isAlreadyConverted() const { return m_alreadyConverted; }

    friend bool operator==(const ConversionStatus &, const ConversionStatus &) = default;

private:
    ConversionStatus(Kind kind, const QString &message)
        : m_kind(kind)
        , m_message(message)
    {}

    Kind m_kind;
    QString m_message;
    bool m_alreadyConverted = false;
};

Q_DECLARE_METATYPE(ConversionStatus)
