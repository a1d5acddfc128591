#pragma once

// A view's inner control, found the way the view names it: by objectName
// among its descendants. Views keep their controls to themselves; a test
// reaches one through its name rather than through an accessor kept only for
// tests. A missing or doubled name ends the test with a message naming the
// control (GoogleTest reports the exception), instead of a crash on null or a
// look at the wrong widget.
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

template <class T> T *child(const QObject *parent, const QString &name)
{
    const char *type = T::staticMetaObject.className();
    if (!parent)
        throw std::runtime_error("no parent to look for " + std::string(type) + " \"" + name.toStdString() + "\" in");
    const QList<T *> found = parent->findChildren<T *>(name);
    const std::string where = std::string(parent->metaObject()->className());
    if (found.isEmpty())
        throw std::runtime_error("no " + std::string(type) + " \"" + name.toStdString() + "\" in " + where);
    if (found.size() > 1)
        throw std::runtime_error(
            std::to_string(found.size()) + " of " + std::string(type) + " \"" + name.toStdString() + "\" in " + where);
    return found.first();
}

template <class T, class Parent> T *child(const std::unique_ptr<Parent> &parent, const QString &name)
{
    return child<T>(parent.get(), name);
}
