#pragma once

#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <vector>

namespace maketest {

// An image of the session whose original is folder/filename.
ImageItem image(const QString &filename, Decision decision = Decision::yes, bool favourite = false,
    std::initializer_list<QUuid> tags = {}, const QString &folder = QString());

TagDef tag(const QString &name);

// Writes bytes to path, making its folder; fails the test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes = "jpeg");
QByteArray readFile(const QString &path);

// The files under root as sorted relative paths ("Yes/a.jpg").
QStringList filesUnder(const QString &root);

} // namespace maketest
