#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

// Removes what a killed run of ours left in a shared temporary folder: each
// entry of folder whose whole name matches pattern, of the given kind, and
// that nothing has changed since before quietSince (another copy of the
// program may be using a fresh one). A folder is removed with everything in
// it; links are never followed. How many entries went.
enum class LeftoverKind { file, folder };
int removeTemporaryLeftovers(const QString &folder, const QRegularExpression &pattern, LeftoverKind kind,
                             const QDateTime &quietSince);

// Removes the atomic writer's temporary files of the given kind (see
// AtomicFile) that a killed run left in folder, those nothing has touched
// since before quietSince. How many went.
int removeAtomicLeftovers(const QString &folder, const QString &kind, const QDateTime &quietSince);
