#pragma once
// Browsers keep a page's sound suspended until the player makes a gesture on it. SDL resumes it on the
// first touchstart, which phones' browsers do not count as such a gesture (its end is one); this resumes
// it on every gesture they do count (a touch's end, a click, a key) until it runs. It listens only: the
// touch that unlocks the sound is the same one press for the game, and fires one bullet.
namespace engine::web {

void unlockAudioOnGestures();

}  // namespace engine::web
