// Every environment has scenery of its own, in the real level: things of the place (no two places
// share their kinds of things), all within the camera's view and clear of the biggest ring, so that
// they show around the rings and never under them.
#include "data/EnvironmentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

using Tarnwick::EnvironmentType;

TEST(Scenery, EachEnvironmentShowsThingsOfItsOwnAroundTheRingsAndInView) {
    fixtures::Game game;
    game.open("Ingame");
    constexpr float kHalfWidth = 4.3f;  // of the ground the camera sees at 9:16
    constexpr float kHalfHeight = 7.6f;
    constexpr float kBiggestRing = 3.5f;  // its outer edge, around the rings' centre
    std::map<std::string, std::set<std::string>> kinds;
    for (EnvironmentType type :
         {EnvironmentType::FOREST, EnvironmentType::DESERT, EnvironmentType::CELEMENTRY,
          EnvironmentType::SNOWY, EnvironmentType::SPRING}) {
        const std::string name(Tarnwick::EnvironmentTypeName(type));
        SCOPED_TRACE(name);
        const engine::GameObject* scenery = game.engine().world().find("Scenery-" + name);
        ASSERT_NE(scenery, nullptr);
        for (std::size_t i = 0; i < scenery->transform().childCount(); ++i) {
            const engine::Transform& part = *scenery->transform().child(i);
            if (part.gameObject().name() == "Ground") continue;
            kinds[name].insert(part.gameObject().name());
            const engine::Vec3 at = part.localPosition();
            EXPECT_LE(std::abs(at.x), kHalfWidth) << part.gameObject().name();
            EXPECT_LE(std::abs(at.z), kHalfHeight) << part.gameObject().name();
            EXPECT_GT(std::hypot(at.x, at.z + 0.15f), kBiggestRing)
                << part.gameObject().name() << " under the rings";
        }
        EXPECT_GE(kinds[name].size(), 6u) << "a place of a few kinds of things";
    }
    for (const auto& [place, things] : kinds) {
        for (const auto& [other, otherThings] : kinds) {
            if (place >= other) continue;
            std::set<std::string> shared;
            for (const std::string& thing : things)
                if (otherThings.count(thing)) shared.insert(thing);
            EXPECT_LT(shared.size(), things.size() / 2) << place << " and " << other << " look alike";
        }
    }
}
