#pragma once

#include <QFile>
#include <QString>

// Deletes a file when it goes out of scope, unless released: temporary files
// of the video export go on every way out. A failed deletion is ignored.
class RemoveOnExit
{
public:
    explicit RemoveOnExit(QString path)
        : m_path(std::move(path))
    {
    }
    ~RemoveOnExit()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;

    void release() { m_path.clear(); }

private:
    QString m_path;
};
