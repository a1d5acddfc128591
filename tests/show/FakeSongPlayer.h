#pragma once

#include "show/SongPlayer.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Players that record what the music player asks of them. Files whose names
// are in unreadable fail to open; a test ends songs with finish() and makes
// accepted files fail later with fail().
class FakeSongPlayer : public SongPlayer
{
    Q_OBJECT
public:
    struct Fade
    {
        double target;
        double seconds;
    };

    FakeSongPlayer(const QSet<QString> &unreadable, QStringList &startedLog)
        : m_unreadable(unreadable)
        , m_startedLog(startedLog)
    {
    }

    Result<void> open(const QUrl &url) override
    {
        m_url = url;
        if (m_unreadable.contains(url.fileName()))
            return Failure { QStringLiteral("cannot open") };
        return {};
    }
    void setRepeating(bool repeating) override { m_repeating = repeating; }
    double volume() const override { return m_volume; }
    void setVolume(double volume) override { m_volume = volume; }
    void fadeTo(double target, double seconds) override { m_fades.push_back({ target, seconds }); }
    void play() override
    {
        m_playing = true;
        m_startVolume = m_volume;
        m_startedLog.append(m_url.fileName());
    }
    void stop() override
    {
        m_playing = false;
        m_stopped = true;
    }

    void finish() { emit finished(); }
    void fail(const QString &error) { emit failed(error); }

    QUrl m_url;
    bool m_repeating = false;
    double m_volume = 1.0;
    double m_startVolume = -1;
    bool m_playing = false;
    bool m_stopped = false;
    std::vector<Fade> m_fades;

private:
    const QSet<QString> &m_unreadable;
    QStringList &m_startedLog;
};

// Makes FakeSongPlayers and logs which songs they started.
class FakeSongPlayers
{
public:
    std::function<std::unique_ptr<SongPlayer>()> factory()
    {
        return [this] {
            auto player = std::make_unique<FakeSongPlayer>(unreadable, started);
            made.append(player.get());
            return player;
        };
    }

    // The newest player made, while it exists.
    FakeSongPlayer *last() const { return made.isEmpty() ? nullptr : made.last().data(); }

    QSet<QString> unreadable;
    QStringList started; // file names, in the order the songs started
    QList<QPointer<FakeSongPlayer>> made;
};
