#pragma once
#include <cstdint>
#include <functional>

#include "app/Game.h"

constexpr float MaxTimeStepSeconds = 0.033f;
constexpr uint64_t MinFrameMilliseconds = 8;
constexpr float CreditsSpeedPixelsPerSecond = 42.0f;
constexpr float CreditsEndPixels = 1090.0f;

// Where the loop reads time and sleeps; tests put a fake clock here.
struct FrameClock {
    std::function<uint64_t()> ticks;          // milliseconds
    std::function<void(uint32_t)> delay;      // milliseconds
};

// SDL_GetTicks and SDL_Delay.
FrameClock SdlFrameClock();

// The frame's time step in seconds, from lastTicks to now, clamped; 0 after a display change.
float FrameTimeStep(Game& game, uint64_t& lastTicks, uint64_t now);

// Scrolls the credits and goes back to the main menu once they have passed.
void AdvanceCredits(Game& game, float dt);

// Without vsync, sleeps so that the frame lasts at least MinFrameMilliseconds.
void CapFrame(const Game& game, const FrameClock& clock, uint64_t frameStartTicks);
