#pragma once

#include <QStringList>

#include <initializer_list>

// Test tables stay readable with ASCII literals while the code base forbids implicit casts.
inline QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

inline QString str(const char *text)
{
    return QString::fromUtf8(text);
}
