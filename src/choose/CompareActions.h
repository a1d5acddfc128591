#pragma once

#include "model/Decision.h"

#include <QUuid>

class CompareSession;
class ContentStore;

// What the compare grid does to the store and the session.
namespace compareactions {

// Puts the photo into the bucket; a photo whose bucket changed (or that
// the Folio no longer holds) leaves the comparison and is unpicked.
void decide(ContentStore &store, CompareSession &session, Decision decision, const QUuid &id);
// Escape: the comparison ends, nothing stays picked.
void end(CompareSession &session);

} // namespace compareactions
