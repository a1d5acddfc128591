/*
 * Carries out the compare grid's decide and end commands on the store and the shared session.
 */
#include "CompareActions.h"

#include "ChooseCommands.h"
#include "CompareSession.h"

#include "store/ContentStore.h"

#include <optional>

void compareactions::decide(ContentStore &store, CompareSession &session, Decision decision, const QUuid &id)
{
    // Stays empty when the store holds no photo with this id; an empty before never equals a
    // decision, so such a photo still leaves the comparison.
    std::optional<Decision> before;
    for (const ImageItem &item : store.items()) {
        if (item.id == id) {
            before = item.decision;
            break;
        }
    }
    ChooseCommands(store).setDecision({ id }, decision);
    if (before == decision)
        return;
    if (session.selectedID() == id)
        session.setSelectedID(std::nullopt);
    session.remove(id);
}

void compareactions::end(CompareSession &session)
{
    session.clear();
}
