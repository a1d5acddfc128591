/*
 * Builds cells and layouts for tests with only their geometry, proportions and, for layouts, the
 * name Test set; every other field keeps its default.
 */
#pragma once

#include "model/CustomLayout.h"

// Small builders for the designer's tests.
inline LayoutCell testCell(double x, double y, double w, double h, double aspectW = 1, double aspectH = 1)
{
    LayoutCell c;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.aspectW = aspectW;
    c.aspectH = aspectH;
    return c;
}

inline CustomLayout testLayout(double aspectW, double aspectH, std::vector<LayoutCell> cells = {})
{
    CustomLayout l;
    l.name = QStringLiteral("Test");
    l.aspectW = aspectW;
    l.aspectH = aspectH;
    l.cells = std::move(cells);
    return l;
}
