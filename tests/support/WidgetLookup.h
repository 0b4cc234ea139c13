#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <concepts>

// A control found by its object name, as an accessibility tool or a script would find it. A
// missing control ends the test at once with its name rather than with a null pointer.
template<typename T>
T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named \"%s\" under %s", T::staticMetaObject.className(), name, parent.metaObject()->className());
    return found;
}

template<typename T, typename Pointer>
requires requires(const Pointer &pointer)
{
    {
        *pointer
        } -> std::convertible_to<const QObject &>;
}
T *child(const Pointer &parent, const char *name)
{
    return child<T>(*parent, name);
}
