#include "Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace money {

bool isEnterableAmount(double amount)
{
    return std::isfinite(amount) && std::fabs(amount) <= maxMoneyAmount;
}

double storedPrice(double price)
{
    // "> 0" is false for NaN and for both zeros.
    if (!std::isfinite(price) || !(price > 0))
        return 0.0;
    return std::min(price, maxMoneyAmount);
}

double storedAdjustment(double amount)
{
    if (!std::isfinite(amount))
        return 0.0;
    // Adding +0 turns −0 into +0 and leaves every other value as it is.
    return std::clamp(amount, -maxMoneyAmount, maxMoneyAmount) + 0.0;
}

double maxAmount(int decimals)
{
    const double rounded = roundedMoney(maxMoneyAmount, decimals);
    if (rounded <= maxMoneyAmount)
        return rounded;
    // Rounded up past the bound: one minor unit less.
    return roundedMoney(rounded - std::pow(10.0, -std::clamp(decimals, 0, 9)), decimals);
}

double storedPrice(double price, int decimals)
{
    return std::min(roundedMoney(storedPrice(price), decimals), maxAmount(decimals));
}

double storedAdjustment(double amount, int decimals)
{
    const double bound = maxAmount(decimals);
    return std::clamp(roundedMoney(storedAdjustment(amount), decimals), -bound, bound);
}

qint64 storedQuantity(qint64 quantity)
{
    return std::clamp<qint64>(quantity, 1, maxCartQuantity);
}

double roundedMoney(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return amount;
    decimals = std::clamp(decimals, 0, 9);
    // The magnitude with nine decimals, correctly rounded from the binary
    // value; from here on the rounding works on those decimal digits, so it
    // is exact at any magnitude.
    char digits[400];
    const auto written = std::to_chars(digits, digits + sizeof digits, std::fabs(amount), std::chars_format::fixed, 9);
    char *const point = std::find(digits, written.ptr, '.');
    char *const firstDropped = point + 1 + decimals;
    // At nine decimals nothing is dropped: the digits written are the amount.
    const bool up = firstDropped < written.ptr && *firstDropped >= '5';
    char *end = decimals > 0 ? firstDropped : point;
    if (up) {
        // Add one unit of the last kept place, carrying over nines.
        char *p = end;
        while (p != digits) {
            --p;
            if (*p == '.')
                continue;
            if (*p != '9') {
                ++*p;
                break;
            }
            *p = '0';
            if (p == digits) {
                std::copy_backward(digits, end, end + 1);
                digits[0] = '1';
                ++end;
                break;
            }
        }
    }
    double magnitude = 0;
    std::from_chars(digits, end, magnitude);
    // Never −0: a zero is always written without a sign.
    return amount < 0 && magnitude != 0 ? -magnitude : magnitude;
}

} // namespace money
