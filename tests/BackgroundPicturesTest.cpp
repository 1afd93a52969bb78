// Each environment has its own background picture, painted once, sized to the camera's view.
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "scenes/BackgroundPictures.h"

#include <gtest/gtest.h>

#include <set>

// Asks for the picture of each environment twice and checks that both answers are the same object,
// that it covers about 8 by 14 world units, and that no two environments share the same pixels. A
// value outside the listed environments must give null.
TEST(BackgroundPictures, EveryEnvironmentHasItsOwnPictureMadeOnce) {
    using Tarnwick::EnvironmentType;
    std::set<std::vector<std::uint8_t>> distinct;
    for (EnvironmentType type :
         {EnvironmentType::FOREST, EnvironmentType::DESERT, EnvironmentType::CELEMENTRY,
          EnvironmentType::SNOWY, EnvironmentType::SPRING}) {
        const auto picture = scenes::backgroundPicture(type);
        ASSERT_TRUE(picture && picture->texture());
        EXPECT_EQ(picture, scenes::backgroundPicture(type)) << "painted once and shared";
        const float widthUnits = picture->rect().width / picture->pixelsPerUnit();
        const float heightUnits = picture->rect().height / picture->pixelsPerUnit();
        EXPECT_NEAR(widthUnits, 8.0f, 0.5f);
        EXPECT_NEAR(heightUnits, 14.0f, 0.5f);
        // The set compares pixel contents, so two separate textures with identical pixels would
        // count once and fail the check for five.
        distinct.insert(picture->texture()->pixels());
    }
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(scenes::backgroundPicture(static_cast<EnvironmentType>(9)), nullptr);
}
