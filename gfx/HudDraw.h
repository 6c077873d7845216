#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct Game;

constexpr int HudTextScale = 3;
constexpr float HudBarWidth = 110.0f;
constexpr float HudBarHeight = 10.0f;
constexpr float HudMarginPixels = 24.0f;

// The right-hand block of the HUD: labels at x0, bars from barX, ending HudMarginPixels from the edge.
struct HudLayout {
    int32_t labelWidth = 0;
    float x0 = 0.0f;
    float barX = 0.0f;
};

// The layout for these label texts at the current LogicalWidth.
HudLayout MeasureHudLayout(std::string_view healthLabel, std::string_view ammoLabel);

// The score's decimal digits (0 for a negative score), zero-padded to 8; longer numbers in full.
std::string FormatScoreDigits(int64_t score);

// Stage, score and high score on the left; health and ammo bars, stocks, bombs and kits on the
// right. Looks up its five labels every call.
void DrawHud(SDL_Renderer* renderer, const Game& game);
