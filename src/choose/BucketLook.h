#pragma once

#include "model/Decision.h"

#include <QColor>
#include <QString>

// How a review bucket looks everywhere: yes green with a check, maybe orange
// with a half circle, no red with a cross; undecided has a question mark in
// menus and no badge.
namespace bucketlook {

QColor colour(Decision decision);
QString symbol(Decision decision);
// "Undecided", "Yes", "Maybe", "No".
QString label(Decision decision);

} // namespace bucketlook
