/*
 * Checks CustomLayout and LayoutCell JSON. An empty object gives the defaults with a fresh id, and
 * writing keeps a fixed key order and reads back equal after a trip through text. fromJson throws
 * JsonReadError on wrong types, unknown kind or shape texts, or a bad cell anywhere in the list.
 */
#include "model/CustomLayout.h"

#include "support/JsonKeys.h"

#include <gtest/gtest.h>

TEST(CustomLayout, EmptyObjectGivesDefaults)
{
    const CustomLayout a = CustomLayout::fromJson(Json::object());
    const CustomLayout b = CustomLayout::fromJson(Json::object());
    // Each read of an empty object creates a new id.
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.name, QStringLiteral("Untitled"));
    EXPECT_EQ(a.kind, ProductKind::collage);
    EXPECT_EQ(a.aspectW, 1);
    EXPECT_EQ(a.aspectH, 1);
    EXPECT_TRUE(a.cells.empty());
    EXPECT_FALSE(a.lockSize);
    EXPECT_EQ(a.lockedWidthInches, 30);
    EXPECT_EQ(a.lockedHeightInches, 20);
    EXPECT_FALSE(a.transparentBackground);
    EXPECT_EQ(a.defaultMountInches, 1.5);

    // After copying the id, a default-constructed layout equals the one read, so fromJson's
    // defaults match the constructor's.
    CustomLayout expected;
    expected.id = a.id;
    EXPECT_EQ(a, expected);
}

TEST(CustomLayout, EmptyBoxAndItsWrittenForm)
{
    // A null mountInches stays unset rather than becoming zero.
    const LayoutCell c = LayoutCell::fromJson(Json::parse(R"({"mountInches": null})"));
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.w, 0.3);
    EXPECT_EQ(c.h, 0.3);
    EXPECT_EQ(c.shape, CellShape::rectangle);
    EXPECT_EQ(c.aspectW, 1);
    EXPECT_EQ(c.aspectH, 1);
    EXPECT_FALSE(c.mountInches.has_value());
    // With mountInches unset its key is left out, which leaves eight keys.
    EXPECT_EQ(jsonKeys(c.toJson()), (std::vector<std::string> { "id", "x", "y", "w", "h", "shape", "aspectW", "aspectH" }));

    LayoutCell own = c;
    // Zero is a real value: once set to 0, mountInches is written as the last key.
    own.mountInches = 0;
    own.shape = CellShape::oval;
    EXPECT_EQ(jsonKeys(own.toJson()).back(), "mountInches");
    EXPECT_EQ(own.toJson()["shape"], "oval");
    EXPECT_EQ(LayoutCell::fromJson(own.toJson()), own);
}

TEST(CustomLayout, WritesEveryKeyInOrderAndReadsBack)
{
    CustomLayout l;
    l.name = QStringLiteral("Staircase");
    l.kind = ProductKind::artPanel;
    l.aspectW = 3;
    l.aspectH = 2;
    l.lockSize = true;
    l.lockedWidthInches = 48;
    l.lockedHeightInches = 32;
    l.transparentBackground = true;
    l.defaultMountInches = 0;
    LayoutCell odd;
    // Values outside 0..1, such as x 1.2 and w -0.1, are kept as given, not clamped.
    odd.x = 1.2;
    odd.w = -0.1;
    odd.shape = CellShape::circle;
    odd.mountInches = 2.5;
    l.cells = { LayoutCell {}, odd };

    const Json j = l.toJson();
    EXPECT_EQ(jsonKeys(j),
        (std::vector<std::string> { "id", "name", "kind", "aspectW", "aspectH", "cells", "lockSize", "lockedWidthInches",
            "lockedHeightInches", "transparentBackground", "defaultMountInches" }));
    // ProductKind::artPanel writes as "Wall Art".
    EXPECT_EQ(j["kind"], "Wall Art");
    const CustomLayout back = CustomLayout::fromJson(jsonkit::parseJson(jsonkit::dumpJson(j)));
    EXPECT_EQ(back, l);
    EXPECT_EQ(back.cells.at(1).x, 1.2);
    EXPECT_EQ(back.cells.at(1).w, -0.1);
}

TEST(CustomLayout, ReadingFailures)
{
    // The text "Art Panel" still reads as artPanel, although writing always gives "Wall Art".
    EXPECT_EQ(CustomLayout::fromJson(Json::parse(R"({"kind": "Art Panel"})")).kind, ProductKind::artPanel);
    // A null name falls back to "Untitled" like an absent one.
    EXPECT_EQ(CustomLayout::fromJson(Json::parse(R"({"kind": "Cluster", "name": null})")).name, QStringLiteral("Untitled"));

    // "Art panel" differs only in case and is refused. One bad cell, such as a second cell with
    // shape "Oval", fails the whole layout.
    const char *bad[] = {
        R"([])",
        R"({"kind": "Art panel"})",
        R"({"kind": "Album"})",
        R"({"name": 5})",
        R"({"aspectW": "3"})",
        R"({"lockSize": 1})",
        R"({"id": "xyz"})",
        R"({"cells": {}})",
        R"({"cells": [{}, {"shape": "Oval"}]})",
        R"({"cells": [{"id": "short"}]})",
        R"({"cells": [{"x": "0.5"}]})",
        R"({"cells": [3]})",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CustomLayout::fromJson(Json::parse(text)), JsonReadError);
    }
}
