#pragma once
// Where the gun points, as a player sees it: whether a shot now would meet a piece, and to which side
// a tap should kick the gun to bring the next piece into line. The bot plays by it and the scripted
// driver reports it, so that a script (or the browser test) can play by taps alone.
namespace engine {
class Engine;
}

namespace gunaim {

// A ray along the barrel from the muzzle meets a ring piece. False without a gun in the scene.
bool barrelMeetsPiece(engine::Engine& engine);
// The barrel's line meets a piece also when turned `marginDegrees` either way: a shot that a little
// late or early timing still lands.
bool barrelMeetsPieceWithin(engine::Engine& engine, float marginDegrees);
// A tap on the right half of the screen (a clockwise kick) brings the nearest other piece into line
// sooner than one on the left; true when there is no level.
bool kickClockwise();

}  // namespace gunaim
