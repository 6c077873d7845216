#pragma once
#include <cstdint>

struct Game;

// The key a gamepad button is turned into (0 for none), first match wins; the heal row counts only
// during play. During play the caller takes START (pause) and the back buttons (nothing) first.
uint32_t GamepadButtonKey(const Game& game, int32_t button);
// The key a joystick button stands for in every screen (0 for none); the heal row counts only during play.
uint32_t JoystickButtonKey(const Game& game, int32_t button);
// The arrow key of a hat value (0 when centred); a diagonal gives the vertical key.
uint32_t HatKey(uint8_t value);
