#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes bytes to a temporary file beside `path` and renames it over `path`
// only when every byte is on disk, so a failed write leaves the previous
// content untouched. Returns the error description on failure.
std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &bytes);
