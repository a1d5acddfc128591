#pragma once

#include "model/AppSettings.h"

#include <QFrame>
#include <QSet>
#include <QUuid>

class ContentStore;
class QVBoxLayout;

// The Show section's playback settings, opened from the gear of the grid's
// title row: pace or Auto timing, dissolve, the intro slides ticked for this
// viewing, and the songs with their volume. Every control but the intro
// ticks writes the store's settings at once (the store saves them); the
// ticks live in the section and are never saved. The contents follow the
// settings live.
class PlaybackPopover : public QFrame
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 300;
    static constexpr int maximumHeight = 540;

    // disabledIntroIDs belongs to the section and must outlive this.
    PlaybackPopover(ContentStore &store, QSet<QUuid> &disabledIntroIDs, int photoCount, QWidget *parent = nullptr);

    // Rebuilds the contents from the store's settings.
    void rebuild();
    void setPhotoCount(int count);

signals:
    void addSongsRequested();
    void moreSettingsRequested();

private:
    // A full rebuild only when the controls shown change; otherwise the
    // summary alone, so a slider or stepper in use stays in the user's hand.
    void settingsChanged();
    void updateSummary();
    QWidget *playbackSection();
    QWidget *introSection();
    QWidget *musicSection();
    template <typename Change> void changeSettings(Change change);

    ContentStore &m_store;
    QSet<QUuid> &m_disabledIntroIDs;
    int m_photoCount = 0;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    class QLabel *m_summary = nullptr;
    AppSettings m_built;
};
