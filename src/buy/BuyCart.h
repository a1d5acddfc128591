#pragma once

#include "BuyDesigns.h"
#include "DesignStudio.h"

class ContentStore;
class FileNameOrder;

// Puts Buy designs into the store's cart, each line with its rendered
// thumbnail, price 0 and quantity 1; every line is saved as it is added.
namespace buycart {

// One line for the active design.
void addDesign(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio);
// One print line per photo carrying the studio tag "Print", in file-name
// order, at the print design's size turned to each photo; false when no
// photo carries it.
bool addAllPrintTagged(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio, FileNameOrder &order);

} // namespace buycart
