/*
 * Builds a five-photo store for the choose-window tests. SetUp writes global settings holding the
 * single tag, makes the store, paints and saves a display JPEG for each item, gives each its
 * decision, favourite and tag, and then passes the list to the store. The helpers take ids from
 * the fixture's own copy but read items and tags back from the store, so a test sees the store's
 * state after its own changes.
 */
#pragma once

#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/StoreFixture.h"

#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

// Five photos with display copies, in every bucket, one a favourite and one
// carrying the studio tag "Print" (key P).
struct ChooseWindowsFixture : ::testing::Test
{
    StoreFixture fx;
    std::unique_ptr<ContentStore> store;
    ImageCache cache; // what the views draw through
    std::vector<ImageItem> items;
    // The same definition goes into the settings, and tests compare against its id.
    TagDef print;

    void SetUp() override
    {
        AppSettings settings;
        print.name = QStringLiteral("Print");
        print.key = QStringLiteral("p");
        settings.tags = { print };
        fx.writeGlobals(settings);
        store = fx.makeStore();
        const QColor colours[]
            = { QColor(196, 120, 90), QColor(90, 140, 190), QColor(120, 170, 110), QColor(210, 180, 90), QColor(150, 110, 170) };
        for (int i = 0; i < 5; ++i) {
            ImageItem item = fx.makeImage(QStringLiteral("Portrait_%1.jpg").arg(i + 1));
            // Photo 3 is portrait, 400 by 600; the others are landscape, 600 by 400, so the
            // compare layout gets mixed aspect ratios.
            QImage picture(i == 3 ? 400 : 600, i == 3 ? 600 : 400, QImage::Format_RGB32);
            picture.fill(colours[i]);
            QPainter p(&picture);
            p.setBrush(colours[i].lighter(150));
            p.setPen(Qt::NoPen);
            // The ellipse is inset 80 pixels on every side, so a 600 by 400 photo gets a 440 by
            // 240 ellipse.
            p.drawEllipse(picture.rect().adjusted(80, 80, -80, -80));
            p.end();
            picture.save(item.displayPath, "JPG");
            // Photo 0 is yes, 1 is maybe, 2 is no, and 3 and 4 are undecided.
            item.decision = i == 0 ? Decision::yes : i == 1 ? Decision::maybe : i == 2 ? Decision::no : Decision::undecided;
            item.isFavorite = i == 1;
            if (i == 2)
                item.tagIDs = { print.id };
            items.push_back(item);
        }
        store->setItems(items);
    }

    // Ids come from the copy made in SetUp and do not change during a test.
    QUuid id(int i) const { return items[size_t(i)].id; }
    // Reads from the store, so it reflects decisions, favourites and tags changed by a test; index
    // i assumes the store keeps the order given to setItems.
    const ImageItem &item(int i) const { return store->items()[size_t(i)]; }
    bool hasTag(int i) const
    {
        const std::vector<QUuid> &tags = item(i).tagIDs;
        return std::find(tags.begin(), tags.end(), print.id) != tags.end();
    }
};
