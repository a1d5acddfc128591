#pragma once

#include "JsonKit.h"
#include "LayoutCell.h"
#include "ProductKind.h"

#include <QString>
#include <QUuid>

#include <vector>

// A studio-drawn arrangement of boxes used by a collage, cluster or Wall Art
// design instead of a grid preset. The index of a box is the design's cell index.
struct CustomLayout
{
    QUuid id = QUuid::createUuid();
    QString name = QStringLiteral("Untitled");
    ProductKind kind = ProductKind::collage; // the designs it is offered for
    double aspectW = 1;
    double aspectH = 1;
    std::vector<LayoutCell> cells;
    bool lockSize = false; // a fixed real size instead of the design's overall size
    double lockedWidthInches = 30;
    double lockedHeightInches = 20;
    bool transparentBackground = false;
    double defaultMountInches = 1.5;

    bool operator==(const CustomLayout &) const = default;

    // Width over height of the canvas as every computation reads it: 1 when
    // aspectH is 0, and never below 0.05 (a quotient that is not a number
    // counts as 0.05), so zero or negative proportions stay drawable.
    double canvasAspect() const;

    // Lenient: a missing or null key takes its default; one failing box fails the layout.
    static CustomLayout fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
