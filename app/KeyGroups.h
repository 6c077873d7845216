#pragma once
#include <cstdint>

#include <SDL3/SDL_scancode.h>

// The keys that every menu screen understands. Controller input arrives as these same codes.
constexpr uint32_t KeyUp = SDL_SCANCODE_UP;
constexpr uint32_t KeyDown = SDL_SCANCODE_DOWN;
constexpr uint32_t KeyLeft = SDL_SCANCODE_LEFT;
constexpr uint32_t KeyRight = SDL_SCANCODE_RIGHT;
constexpr uint32_t KeyReturn = SDL_SCANCODE_RETURN;
constexpr uint32_t KeyEscape = SDL_SCANCODE_ESCAPE;

// Every key that reaches the screens lies in this range.
constexpr uint32_t FirstScreenKey = 1;
constexpr uint32_t LastScreenKey = 511;

// Up arrow or W.
constexpr bool IsUpKey(uint32_t key) { return key == SDL_SCANCODE_UP || key == SDL_SCANCODE_W; }
// Down arrow or S.
constexpr bool IsDownKey(uint32_t key) { return key == SDL_SCANCODE_DOWN || key == SDL_SCANCODE_S; }
// Left arrow or A.
constexpr bool IsLeftKey(uint32_t key) { return key == SDL_SCANCODE_LEFT || key == SDL_SCANCODE_A; }
// Right arrow or D.
constexpr bool IsRightKey(uint32_t key) { return key == SDL_SCANCODE_RIGHT || key == SDL_SCANCODE_D; }
// Return, Space or keypad Enter.
constexpr bool IsConfirmKey(uint32_t key)
{
    return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_SPACE || key == SDL_SCANCODE_KP_ENTER;
}
// Escape.
constexpr bool IsBackKey(uint32_t key) { return key == SDL_SCANCODE_ESCAPE; }
// Delete or Backspace: unbinds during a capture.
constexpr bool IsClearKey(uint32_t key) { return key == SDL_SCANCODE_DELETE || key == SDL_SCANCODE_BACKSPACE; }
// Return, Escape or keypad Enter (not Space): the keys that leave the help and credits screens.
constexpr bool IsLeaveKey(uint32_t key)
{
    return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_KP_ENTER;
}
