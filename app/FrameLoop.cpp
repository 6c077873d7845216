/*
 * Turns millisecond ticks into a clamped time step, scrolls the credits by it, and sleeps off the
 * rest of a short frame when vsync is not pacing it.
 */
#include "app/FrameLoop.h"

#include <SDL3/SDL.h>

FrameClock SdlFrameClock()
{
    return FrameClock{[] { return uint64_t(SDL_GetTicks()); }, [](uint32_t ms) { SDL_Delay(ms); }};
}

float FrameTimeStep(Game& game, uint64_t& lastTicks, uint64_t now)
{
    if (game.resetFrameTimer) {
        game.resetFrameTimer = false;
        lastTicks = now;
    }
    // Unsigned subtraction would wrap to a huge value if now lay behind lastTicks, so that case
    // counts as 0.
    const uint64_t elapsed = now >= lastTicks ? now - lastTicks : 0;
    float dt = float(elapsed) / 1000.0f;
    // A 50 ms frame gives 0.05, cut to 0.033: the game slows down instead of jumping.
    if (dt > MaxTimeStepSeconds) {
        dt = MaxTimeStepSeconds;
    }
    return dt;
}

void AdvanceCredits(Game& game, float dt)
{
    game.creditsScroll += CreditsSpeedPixelsPerSecond * dt;
    if (game.creditsScroll > CreditsEndPixels) {
        game.creditsScroll = 0.0f;
        game.screenState = ScreenMainMenu;
    }
}

void CapFrame(const Game& game, const FrameClock& clock, uint64_t frameStartTicks)
{
    if (game.vsyncActive) {
        return;
    }
    const uint64_t now = clock.ticks();
    const uint64_t elapsed = now >= frameStartTicks ? now - frameStartTicks : 0;
    // A frame that took 3 ms sleeps 5 more.
    if (elapsed < MinFrameMilliseconds) {
        clock.delay(uint32_t(MinFrameMilliseconds - elapsed));
    }
}
