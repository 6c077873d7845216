#pragma once
#include <cstdint>

#include "app/GameplayInput.h"
#include "app/InputDevices.h"

struct Game;

// A stick this far from the centre steers during play.
constexpr int32_t GameplayStickThreshold = 11000;

// True when the state array is given, the scancode lies in 1..LastKeyboardBindingScancode and its entry is set.
bool IsKeyDown(const bool* keyboardState, uint32_t scancode);
// The held controls of this frame from the keyboard bindings, the open gamepad and the open joystick.
GameplayInput PollGameplayInput(const Game& game, const bool* keyboardState, const InputDevices& devices);
