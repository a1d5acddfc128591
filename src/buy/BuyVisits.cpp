/*
 * Keeps a trimmed Buy state between screens and drops it when the store replaces its session.
 */
#include "BuyVisits.h"

#include "BuyShell.h"

#include "store/ContentStore.h"

BuyVisits::BuyVisits(ContentStore &store, QObject *parent)
    : QObject(parent)
{
    connect(&store, &ContentStore::sessionReplaced, this, &BuyVisits::forget);
}

void BuyVisits::keep(const BuyState &state)
{
    m_kept = buyshell::keptForNextVisit(state);
}
