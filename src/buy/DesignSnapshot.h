#pragma once

#include "BuyDesigns.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

struct AppSettings;
struct BuyState;
class QSizeF;

// A copy of the designer at one moment: the category, the framed kind and all
// six designs, so that choosing it later brings every product kind back as it
// was. The album, the selected cell and the room are not part of it.
using BuyDesignSnapshot = BuyDesigns;

// One option of the design comparison, fixed when it is made.
struct ComparedProduct
{
    QUuid id = QUuid::createUuid();
    QImage image; // the product picture, rendered when the snapshot was taken
    QString title; // the category's display name
    QString sizeText; // the overall size, "24 × 30 in"
    double price = 0; // shown only when above 0; Buy snapshots carry 0
    BuyDesignSnapshot design;
};

namespace designsnapshot {

// The width and height in the chosen unit: "24 × 30 in".
QString sizeText(const AppSettings &settings, const QSizeF &overallInches);

// The option for the designer as it is now, with the picture of its active
// design; none without a picture. Its title is the category's display name
// and it carries no price.
std::optional<ComparedProduct> comparedProduct(
    const BuyState &state, const AppSettings &settings, const QImage &image, const QSizeF &overallInches);

// At most this many options are kept; the oldest go first.
constexpr int maxCompare = 6;

BuyDesignSnapshot take(const BuyState &state);

// The six designs, then the framed kind and the category; the selected cell
// goes back to the first. The album is left as it is.
void restore(BuyState &state, const BuyDesignSnapshot &snapshot);

// Appends the option and drops the oldest beyond maxCompare.
void addToCompare(std::vector<ComparedProduct> &items, ComparedProduct item);
// Drops every option with that id, keeping the order of the others.
void removeFromCompare(std::vector<ComparedProduct> &items, const QUuid &id);

// "A" … "Z" for positions 0 … 25, then the position plus one: "27", "28", …
QString optionLabel(int position);
// "Option A" in upper case: "OPTION A".
QString optionHeading(int position);
// A price line is shown only for a positive number.
bool showsPrice(double price);
// "Compare 3"
QString compareCountText(int count);
// The side-by-side button needs two options.
bool canCompareSideBySide(int count);
// 40 points between fewer than four options, else 20.
int optionSpacing(int count);

} // namespace designsnapshot
