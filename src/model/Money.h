#pragma once

#include <QtGlobal>

// Money as the program holds and shows it: amounts are doubles in the
// studio's currency, and prices include the tax.
//
// Bounds. Unit prices and the price adjustment stay within ±maxMoneyAmount and
// a cart line's quantity within 1 to maxCartQuantity, both where they are typed
// and where the store takes them in (its operations and the session it
// loads). A line's total then stays below 10^13, every product and sum an
// order makes is finite, and a double still holds its cents exactly.
//
// The store keeps unit prices and the adjustment as whole minor units of the
// currency (storedPrice and storedAdjustment with the currency's decimals), so
// a unit price times its quantity is the line total every document shows.
//
// Rounding. Each amount is rounded to its currency's minor unit once, by
// roundedMoney, before any text is made of it, so the cart, the order PDF and
// the order XML show the same figures. The rule: the amount is first rounded
// to nine decimals, which takes away the noise of binary arithmetic (1.015 is
// held as 1.01499999999999990…, and 9.99 × 0.2 ÷ 1.2 comes out a little below
// 1.665), then rounded half away from zero to the minor unit: 1.015 gives
// 1.02, 1.665 gives 1.67, −3.125 gives −3.13. A zero comes out as +0, so no
// text ever reads "-0.00".

inline constexpr double maxMoneyAmount = 999'999'999.99;
inline constexpr qint64 maxCartQuantity = 9'999;

namespace money {

// Whether a typed amount is taken: a finite number no further from 0 than maxMoneyAmount.
bool isEnterableAmount(double amount);

// A unit price within the bounds: 0 for a negative price and for one that
// is not a finite number (no file could hold it), at most maxMoneyAmount, never −0.
double storedPrice(double price);
// The price adjustment within the bounds: 0 when it is not a finite
// number, within ±maxMoneyAmount, never −0.
double storedAdjustment(double amount);
// The same two in a currency of decimals places (0 to 9), as the store keeps
// them: rounded by roundedMoney, then kept within maxAmount(decimals) (its
// negative too for the adjustment).
double storedPrice(double price, int decimals);
double storedAdjustment(double amount, int decimals);
// The largest amount within maxMoneyAmount that is a whole number of minor
// units of decimals places: 999,999,999.99 with 2, 999,999,999 with 0.
double maxAmount(int decimals);
// A line's quantity as the store keeps it: 1 to maxCartQuantity.
qint64 storedQuantity(qint64 quantity);

// The amount rounded to decimals places (0 to 9) by the rule above; an amount
// that is not finite comes back unchanged.
double roundedMoney(double amount, int decimals);

} // namespace money
