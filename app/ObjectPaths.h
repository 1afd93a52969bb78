#pragma once
// Finding scene objects by a '/'-separated path of names from a root
// ("HomeSubViews/EnvironmentViewController/scrollViewTrans"), or by any tail of one ("scrollViewTrans",
// "topBarTrans/currentLevelTxt").
//
// A name may end in "#k" for the k-th (from 1) of the objects of that name under one parent, in
// sibling order: "contentTrans/LeaderboardItem#3/usernameTxt" is the name label of the ranking's third
// row. Without an index a name stands for every object of that name.
//
// When several objects answer to a path, the one of them that is active in the hierarchy is meant, if
// only one is; otherwise the path is ambiguous, except that a full path from a root without an index
// names the first object that has it (roots of the active scene first, then the kept-alive ones, each
// in sibling order), as it always has.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

struct PathLookup {
    engine::GameObject* object = nullptr;
    std::string error;  // "unknown path ...", "ambiguous path ..." or "bad path ..." when object is null
};

PathLookup findByPathOrTail(const engine::World& world, std::string_view path);
