#pragma once

#include "FileTimes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <vector>

#include <gtest/gtest.h>

// One row of a table for the start-up sweeps of a killed run's leftovers:
// what lies in the folder, how long ago it last changed, and whether the
// sweep must take it.
struct Leftover
{
    enum Kind { file, folder, link };
    QString name;
    Kind kind;
    int minutesOld;
    bool removed;
};

// Puts every row into dir: a file of one byte, a folder with a file inside,
// or a link to linkTarget; each dated minutesOld before now.
inline ::testing::AssertionResult plantLeftovers(
    const QString &dir, const std::vector<Leftover> &rows, const QDateTime &now, const QString &linkTarget = {})
{
    for (const Leftover &row : rows) {
        const QString path = QDir(dir).filePath(row.name);
        bool made = false;
        if (row.kind == Leftover::link) {
            made = QFile::link(linkTarget, path);
        } else {
            const QString file = row.kind == Leftover::folder ? path + QStringLiteral("/inside/photo.jpg") : path;
            QFile out(file);
            made = QDir().mkpath(QFileInfo(file).path()) && out.open(QIODevice::WriteOnly) && out.write("x", 1) == 1;
        }
        if (!made || !setLastModified(path, now.addSecs(-60 * qint64(row.minutesOld))))
            return ::testing::AssertionFailure() << "could not plant " << row.name.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Each row is still in dir exactly when the sweep was to keep it (a link
// counts as itself, never as what it points to).
inline void expectSweptAsTabled(const QString &dir, const std::vector<Leftover> &rows)
{
    for (const Leftover &row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QFileInfo info(QDir(dir).filePath(row.name));
        EXPECT_EQ(info.exists() || info.isSymLink(), !row.removed);
    }
}
