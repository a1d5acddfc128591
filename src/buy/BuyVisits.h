#pragma once

#include "BuyState.h"

#include <QObject>

#include <optional>

class ContentStore;

// The Buy screen's work in progress between visits: the screen is made afresh
// each time the section is shown and takes up what the last one left (placed
// photos, category, comparison options), so a detour to the settings or to
// another section loses nothing. A new or opened Folio forgets it.
class BuyVisits : public QObject
{
    Q_OBJECT
public:
    explicit BuyVisits(ContentStore &store, QObject *parent = nullptr);

    // What the next Buy screen starts from; empty for a fresh start.
    const std::optional<BuyState> &kept() const { return m_kept; }
    // Keeps the leaving screen's state, without what only lives while it is shown.
    void keep(const BuyState &state);
    void forget() { m_kept.reset(); }

private:
    std::optional<BuyState> m_kept;
};
