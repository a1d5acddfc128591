#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

#include "store/PictureLoader.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QUuid>

class QWidget;

// The rows of the Display & Presentation tab's Welcome slides and Music
// sections. The lists change through the store's studio-file operations,
// which copy the files and save; names, durations, the switch and the volume
// are edited in place. A small value: the controls' handlers keep their own
// copies of it. The slides' pictures are read by `pictures`, which must
// outlive the rows.
class ShowAssetSections
{
public:
    ShowAssetSections(const SettingsContext &context, PictureLoader &pictures);

    QWidget *welcomeSlides() const;
    QWidget *music() const;

private:
    QWidget *slideRow(const QUuid &id) const;
    QWidget *introMusicRow() const;
    QWidget *songRow(const QUuid &id) const;
    // The chosen files of an open panel; empty when cancelled.
    QList<QUrl> choose(const QString &message, bool multiple, const QStringList &filters) const;

    SettingsContext m_context;
    // Gone with the pane, while a retired row may still wait for deletion.
    QPointer<PictureLoader> m_pictures;
    SettingsBinder m_binder;
};
