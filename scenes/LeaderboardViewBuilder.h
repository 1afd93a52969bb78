#pragma once
// Authors the ranking screen: the no-connection panel, the name panel with its input field and error
// line, the ranking list with its row template, the local player's line and the close button. The
// screen starts hidden; the home screen opens it as a sub-view.
class LeaderboardViewController;

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace scenes {

LeaderboardViewController* buildLeaderboardView(engine::World& world, engine::Transform* parent);

}  // namespace scenes
