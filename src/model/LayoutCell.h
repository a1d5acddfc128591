#pragma once

#include "CellShape.h"
#include "JsonKit.h"

#include <QUuid>

#include <optional>

// One box of a custom layout. Position and size are fractions of the
// layout's width and height (y grows downwards), kept exactly as drawn.
struct LayoutCell
{
    QUuid id = QUuid::createUuid();
    double x = 0;
    double y = 0;
    double w = 0.3;
    double h = 0.3;
    CellShape shape = CellShape::rectangle;
    double aspectW = 1;
    double aspectH = 1;
    std::optional<double> mountInches; // none: the layout's default mount

    bool operator==(const LayoutCell &) const = default;

    // Lenient: a missing or null key takes its default.
    static LayoutCell fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
