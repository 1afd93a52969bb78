#pragma once
// Buys guns between levels as a player with coins to spend would (the bot does): the next gun of the
// list that is still locked, as soon as the coins cover it, paid and stored as the gun screen does
// (the unlock clip, the price counted off the total from 0.2 s on, the gun stored and flushed), and
// selected for the next level.
#include <string>

class CharacterController;

// The next gun of the list that is still locked, when the coins will cover it once every count in
// progress has arrived; null when it costs more, when every gun is owned, or without a gun list.
const CharacterController* nextAffordableGun();
// The name of the gun bought; "" when the next locked gun costs more than the coins will be once every
// count in progress has arrived, when every gun is owned, or when there is no gun list.
std::string buyNextAffordableGun();
