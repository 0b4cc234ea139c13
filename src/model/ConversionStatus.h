#pragma once

#include <QMetaType>
#include <QString>

// Where an item stands in its life. Only `failed` carries a payload: the message shown.
class ConversionStatus
{
public:
    enum Kind : quint8 { probing, ready, waiting, converting, done, failed, cancelled };

    constexpr ConversionStatus(Kind kind = probing)
        : m_kind(kind)
    {}
    static ConversionStatus failure(const QString &message) { return ConversionStatus(failed, message); }

    Kind kind() const { return m_kind; }
    bool is(Kind kind) const { return m_kind == kind; }
    // The failure message; empty for every other case.
    const QString &message() const { return m_message; }

    friend bool operator==(const ConversionStatus &, const ConversionStatus &) = default;

private:
    ConversionStatus(Kind kind, const QString &message)
        : m_kind(kind)
        , m_message(message)
    {}

    Kind m_kind;
    QString m_message;
};

Q_DECLARE_METATYPE(ConversionStatus)
