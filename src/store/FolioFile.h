#pragma once

#include <QString>

// Moves a picture named in an opened Folio into this computer's data folder:
// the file of the stored path's name in sourceFolder (the unpacked assets)
// replaces any file of that name in targetFolder. Returns the path to store
// instead: the target path, also when sourceFolder held no such file; the
// stored path unchanged when it is empty; an empty text when its last
// component is no plain file name ("." or ".."), since it cannot name a file.
// The copy goes to a temporary name first and then replaces the target, so a
// failed copy leaves a good file there untouched; a folder is never replaced.
QString relocateAsset(const QString &storedPath, const QString &sourceFolder, const QString &targetFolder);
