/*
 * Works out, once per show, which songs play and when: a welcome song over the intro that
 * crossfades into the main music, or the main music from the start. The main music is a soundtrack
 * planned to fill the needed seconds when the show loops and tracks are set; otherwise it is the
 * single current song.
 */
#include "ShowMusic.h"

#include "SoundtrackPlan.h"

#include "model/FileNames.h"

#include <algorithm>

namespace {

QList<QUrl> songUrls(const std::vector<MusicTrack> &songs, const QString &musicFolder)
{
    QList<QUrl> urls;
    for (const MusicTrack &song : songs) {
        // A name that is not one plain file name names no song of the folder.
        if (const auto path = filenames::filePathInFolder(musicFolder, song.filename))
            urls.append(QUrl::fromLocalFile(*path));
    }
    return urls;
}

QList<QUrl> currentSong(const AppSettings &settings, const QString &musicFolder)
{
    if (const auto url = settings.currentMusicURL(musicFolder))
        return { *url };
    return {};
}

} // namespace

ShowMusic ShowMusic::plan(qsizetype photoCount, const AppSettings &settings, bool singlePass, double secondsPerPhoto,
    double introLength, const QString &musicFolder)
{
    // Each photo counts its time, at least 0.1 s, plus one dissolve: 20 photos at 4 s with a 1 s
    // dissolve give 100 s.
    const double photoTime = double(photoCount) * (std::max(secondsPerPhoto, 0.1) + settings.dissolveDuration);
    ShowMusic music;
    music.volume = settings.musicVolume;

    if (introLength > 0.5 && settings.welcomeMusicPath) {
        Switch next;
        if (singlePass || settings.musicTracks.empty())
            next.playlist = currentSong(settings, musicFolder);
        else
            next.playlist = songUrls(soundtrackplan::planSoundtrack(settings.musicTracks, photoTime), musicFolder);
        next.looping = !singlePass;
        // A 10 s intro with a 1.5 s dissolve crossfades for 1.5 s starting at 8.5 s; a 0.8 s intro
        // with a 1 s crossfade clamps the start to 0.1 s.
        next.crossfade = std::max(settings.dissolveDuration, 1.0);
        next.after = std::max(introLength - next.crossfade, 0.1);
        // Only the file name of the welcome path is looked up in the music folder; if it is
        // absent, opening stays empty and the show starts silent but still switches.
        if (const auto welcome
            = filenames::filePathInFolder(musicFolder, filenames::lastPathComponent(*settings.welcomeMusicPath)))
            music.opening = { QUrl::fromLocalFile(*welcome) };
        music.switchTo = next;
        return music;
    }
    if (!singlePass && !settings.musicTracks.empty())
        music.opening = songUrls(soundtrackplan::planSoundtrack(settings.musicTracks, introLength + photoTime), musicFolder);
    else
        music.opening = currentSong(settings, musicFolder);
    return music;
}
