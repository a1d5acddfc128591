#pragma once

#include "SymbolButton.h"

class QVariantAnimation;
class StudioSync;

// The sidebar's sync button: shows where the studio settings sync stands and
// starts a sync when clicked, also while one runs. While syncing, its symbol
// turns continuously as long as the button is on screen.
class SyncStatusButton : public SymbolButton
{
    Q_OBJECT
public:
    explicit SyncStatusButton(StudioSync &sync, QWidget *parent = nullptr);

    bool spinning() const { return m_spinning; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void setSpinning(bool spinning);

    StudioSync &m_sync;
    QVariantAnimation *m_spin = nullptr;
    bool m_spinning = false;
};
