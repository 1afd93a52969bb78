// Finding scene objects by path as the driver and the bot do: full paths and tails, the k-th of the
// objects of one name under a parent, and ambiguous paths that one active object settles.
#include "app/ObjectPaths.h"
#include "platform/core/GameObject.h"
#include "platform/factory/StandardEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Canvas/List with three rows named alike, each with a Label; the third row inactive. Another Label
// stands at the root of a second tree, Panel/Label.
struct Rows {
    Rows() {
        engine::World::BuildScope build(engine.world());
        engine::GameObject* canvas = engine.world().createObject("Canvas");
        engine::GameObject* list = engine.world().createObject("List", &canvas->transform());
        for (int i = 0; i < 3; ++i) {
            rows.push_back(engine.world().createObject("Row", &list->transform()));
            labels.push_back(engine.world().createObject("Label", &rows.back()->transform()));
        }
        rows[2]->setActive(false);
        engine::GameObject* panel = engine.world().createObject("Panel");
        panelLabel = engine.world().createObject("Label", &panel->transform());
    }

    // The object a path names, or its error.
    std::string lookUp(const std::string& path) {
        const PathLookup lookup = findByPathOrTail(engine.world(), path);
        if (!lookup.object) return lookup.error.substr(0, lookup.error.find(' '));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (lookup.object == rows[i]) return "row " + std::to_string(i + 1);
            if (lookup.object == labels[i]) return "label " + std::to_string(i + 1);
        }
        return lookup.object == panelLabel ? "panel label" : lookup.object->path();
    }

    engine::StandardEngine engine;
    std::vector<engine::GameObject*> rows;
    std::vector<engine::GameObject*> labels;
    engine::GameObject* panelLabel = nullptr;
};

}  // namespace

TEST(ObjectPaths, AnIndexPicksTheKthOfANameAndOneActiveMatchSettlesAnAmbiguousPath) {
    struct Case {
        const char* path;
        const char* found;  // or the first word of the error
    };
    const Case cases[] = {
        {"List/Row#1/Label", "label 1"},
        {"Row#2/Label", "label 2"},
        {"Canvas/List/Row#3", "row 3"},
        {"Row#3/Label", "label 3"},  // inactive, but named exactly
        {"Canvas#1/List/Row#2", "row 2"},
        {"Row#4", "unknown"},
        {"Label#2", "unknown"},  // each row has one Label
        {"Row#0", "bad"},
        {"Row#", "bad"},
        {"Row#x", "bad"},
        {"Row#-1", "bad"},
        {"List//Row", "bad"},
        {"#2", "bad"},
        {"", "empty"},
        {"Row/Label", "ambiguous"},    // two rows are active
        {"Label", "ambiguous"},        // and the panel's label too
        {"Canvas/List/Row", "row 1"},  // a full path from a root names its first, as it always did
        {"Panel/Label", "panel label"},
        {"Nothing", "unknown"},
    };
    Rows world;
    for (const Case& c : cases) EXPECT_EQ(world.lookUp(c.path), c.found) << c.path;

    world.rows[1]->setActive(false);
    world.panelLabel->setActive(false);
    EXPECT_EQ(world.lookUp("Row/Label"), "label 1") << "the one active match";
    EXPECT_EQ(world.lookUp("Label"), "label 1");
    world.rows[0]->setActive(false);
    world.rows[2]->setActive(true);
    EXPECT_EQ(world.lookUp("Canvas/List/Row"), "row 3") << "the one active match, not the first";
    EXPECT_EQ(world.lookUp("Row#1/Label"), "label 1") << "an index needs no activity";
}
