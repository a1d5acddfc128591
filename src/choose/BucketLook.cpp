/*
 * Maps each Decision to its chip colour, symbol name and label; undecided breaks out of each
 * switch to the return after it, which also serves any value the switch does not list.
 */
#include "BucketLook.h"

#include "platform/Palette.h"

QColor bucketlook::colour(Decision decision)
{
    switch (decision) {
    case Decision::yes:
        // The yes colour is given here in RGB, while maybe and no take the shared palette.
        return QColor(52, 199, 89);
    case Decision::maybe:
        return palette::orange();
    case Decision::no:
        return palette::red();
    case Decision::undecided:
        break;
    }
    return QColor(142, 142, 147);
}

QString bucketlook::symbol(Decision decision)
{
    switch (decision) {
    case Decision::yes:
        return QStringLiteral("checkmark.circle.fill");
    case Decision::maybe:
        return QStringLiteral("circle.lefthalf.filled");
    case Decision::no:
        return QStringLiteral("xmark.circle.fill");
    case Decision::undecided:
        break;
    }
    return QStringLiteral("questionmark.circle");
}

QString bucketlook::label(Decision decision)
{
    switch (decision) {
    case Decision::yes:
        return QStringLiteral("Yes");
    case Decision::maybe:
        return QStringLiteral("Maybe");
    case Decision::no:
        return QStringLiteral("No");
    case Decision::undecided:
        break;
    }
    return QStringLiteral("Undecided");
}
