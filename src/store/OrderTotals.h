#pragma once

// The amounts of an order, in the currency of the studio settings, each
// rounded to the currency's minor unit once (ContentStore::totals). Prices
// include VAT, so vat is the share of gross that the rate accounts for, and
// net + vat = gross to the cent.
struct OrderTotals
{
    double items = 0; // sum of quantity × price over the cart lines
    double adjustment = 0; // the price adjustment as stored (may be negative)
    double net = 0;
    double vat = 0;
    double gross = 0; // items + adjustment, never below 0

    bool operator==(const OrderTotals &) const = default;
};
