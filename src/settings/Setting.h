#pragma once

#include "settings/SettingCodec.h"

#include <QSettings>
#include <QString>

// One persistent value: its key, its default and what it holds now. It reads itself from the
// store once when made; a stored value of the wrong type, or one `valid` refuses, reads as the
// default. Writing back is the owner's (it decides when the file is written).
template<typename T>
class Setting
{
public:
    using Validator = bool (*)(const T &);

    Setting(const QSettings &store, QString key, T fallback, Validator valid = nullptr)
        : m_key(std::move(key))
        , m_default(std::move(fallback))
        , m_value(m_default)
    {
        const std::optional<T> stored = SettingCodec<T>::decode(store.value(m_key));
        if (stored && (!valid || valid(*stored)))
            m_value = *stored;
    }

    const QString &key() const { return m_key; }
    const T &value() const { return m_value; }
    const T &defaultValue() const { return m_default; }
    bool isDefault() const { return m_value == m_default; }
    QVariant stored() const { return SettingCodec<T>::encode(m_value); }

    // Takes `value`; says whether it differs from what was held.
    bool assign(const T &value)
    {
        const bool changed = !(m_value == value);
        m_value = value;
        return changed;
    }

private:
    QString m_key;
    T m_default;
    T m_value;
};
