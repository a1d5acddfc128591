/*
 * Checks that a RoomScene writes id, name and filename in that order and adds pixelsPerInch only
 * when it is set. A null pixelsPerInch reads as unset, and a missing id, name or filename throws
 * JsonReadError.
 */
#include "model/RoomScene.h"

#include "support/JsonKeys.h"

#include <gtest/gtest.h>

TEST(RoomScene, StrictJson)
{
    RoomScene s;
    s.name = QStringLiteral("Lounge");
    s.filename = QStringLiteral("Lounge.JPG");
    EXPECT_EQ(jsonKeys(s.toJson()), (std::vector<std::string> { "id", "name", "filename" }));
    EXPECT_EQ(RoomScene::fromJson(s.toJson()), s);
    s.pixelsPerInch = 41.5;
    EXPECT_EQ(jsonKeys(s.toJson()), (std::vector<std::string> { "id", "name", "filename", "pixelsPerInch" }));
    EXPECT_EQ(RoomScene::fromJson(s.toJson()), s);

    Json j = s.toJson();
    j["pixelsPerInch"] = nullptr;
    EXPECT_FALSE(RoomScene::fromJson(j).pixelsPerInch.has_value());
    for (const char *key : { "id", "name", "filename" }) {
        SCOPED_TRACE(key);
        Json missing = s.toJson();
        missing.erase(key);
        EXPECT_THROW(RoomScene::fromJson(missing), JsonReadError);
    }
}
