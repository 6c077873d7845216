/*
 * Draws the play screen's readouts in two blocks: a left column at fixed places and a right block
 * placed from the measured width of its labels. DrawHud looks up both bar labels, has
 * MeasureHudLayout turn them into positions, and then draws labels, bars and icons from those.
 * Bars are two rectangles, a full-width back and a fill whose length comes from BarShare. Nothing
 * is kept between calls, so a change of language or canvas width shows at the next call.
 */
#include "gfx/HudDraw.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "gfx/PackedColor.h"
#include "gfx/Primitives.h"
#include "gfx/SpriteDraw.h"
#include "gfx/Text.h"
#include "persist/TextLookup.h"

namespace {

constexpr PackedColor HudInk = MakePackedColor(235, 235, 235);
constexpr PackedColor HealthBack = MakePackedColor(28, 70, 40);
constexpr PackedColor HealthFill = MakePackedColor(95, 230, 130);
constexpr PackedColor AmmoBack = MakePackedColor(60, 60, 25);
constexpr PackedColor AmmoFill = MakePackedColor(240, 220, 80);

constexpr float LeftColumnX = 24.0f;
constexpr float LabelGapPixels = 12.0f;
constexpr float HealthRowY = 28.0f;
constexpr float AmmoRowY = 62.0f;
constexpr float BarOffsetY = 6.0f; // bars sit 6 pixels below their label's top
constexpr float StockIconSize = 31.2f;
constexpr float StockIconY = 111.6f;
constexpr float StockTextY = 99.0f;
constexpr float StockTextGap = 8.0f;
constexpr float PickupIconSize = 26.0f;
constexpr float PickupIconPitch = 30.0f;
constexpr float PickupIconInset = 13.0f;
constexpr float BombIconY = 150.2f;
constexpr float KitIconY = 180.2f;
constexpr int32_t MaxIconsShown = 3;
constexpr float AmmoFull = 100.0f;
constexpr int ScoreFieldWidth = 8;

// A filled share of a bar: 0..1 of its width. Values the run never holds (a missing maximum,
// numbers that are not numbers) show as empty instead of a bar that runs off the screen.
float BarShare(float value, float full)
{
    // The negated test catches a maximum that is zero, negative or not a number before the
    // division.
    if (!(full > 0.0f)) {
        return 0.0f;
    }
    const float share = value / full;
    // A ratio that is negative or not a number fails the comparison and gives 0, while 120 of 100
    // is held at 1.
    return share > 0.0f ? std::min(share, 1.0f) : 0.0f;
}

// The fill of a bar; an empty share makes no call, since the software renderer still fills one
// column for a rectangle of width 0.
void FillBar(SDL_Renderer* renderer, float x, float y, float share, PackedColor color)
{
    // A share of 0.75 gives 0.75 * 110 = 82.5 pixels.
    const float width = share * HudBarWidth;
    if (width > 0.0f) {
        FillRect(renderer, x, y, width, HudBarHeight, color);
    }
}

void DrawIconRow(SDL_Renderer* renderer, SpriteId sprite, int32_t count, float x0, float y)
{
    // Five bombs show as three icons; a count of zero or less draws none.
    for (int32_t i = 0; i < MaxIconsShown && i < count; ++i) {
        // The inset of 13 is half an icon's size, which places the three icons at x0 + 13, x0 + 43
        // and x0 + 73.
        DrawSprite(renderer, sprite, float(i) * PickupIconPitch + x0 + PickupIconInset, y, PickupIconSize,
                   PickupIconSize);
    }
}

} // namespace

HudLayout MeasureHudLayout(std::string_view healthLabel, std::string_view ammoLabel)
{
    HudLayout layout;
    layout.labelWidth =
        std::max(MeasureText(ammoLabel, HudTextScale), MeasureText(healthLabel, HudTextScale)) + int32_t(LabelGapPixels);
    // Works back from the right edge. If the wider label measures 126, labelWidth is 138 and x0 is
    // LogicalWidth - 24 - 248. A longer label moves x0 to the left, but barX stays at LogicalWidth
    // - 134, so the bars keep their place.
    layout.x0 = float(LogicalWidth) - HudMarginPixels - (float(layout.labelWidth) + HudBarWidth);
    layout.barX = layout.x0 + float(layout.labelWidth);
    return layout;
}

std::string FormatScoreDigits(int64_t score)
{
    std::string digits = std::to_string(std::max<int64_t>(score, 0));
    // The padding is unsigned arithmetic and would wrap for more than 8 digits, hence the test. A
    // score of 4250 becomes 00004250.
    if (digits.size() < ScoreFieldWidth) {
        digits.insert(0, ScoreFieldWidth - digits.size(), '0');
    }
    return digits;
}

void DrawHud(SDL_Renderer* renderer, const Game& game)
{
    const std::string& stageLabel = Tr("Hud.Stage", "STAGE");
    DrawText(renderer, stageLabel, LeftColumnX, 18.0f, HudTextScale, HudInk);
    DrawText(renderer, std::to_string(game.Stage), LeftColumnX, 50.0f, HudTextScale, HudInk);
    const std::string& scoreLabel = Tr("Hud.Score", "SCORE");
    DrawText(renderer, scoreLabel, LeftColumnX, 92.0f, HudTextScale, HudInk);
    DrawText(renderer, FormatScoreDigits(game.Score), LeftColumnX, 122.0f, HudTextScale, HudInk);
    const std::string& highScoreLabel = Tr("Hud.HighScore", "HIGH SCORE");
    DrawText(renderer, highScoreLabel, LeftColumnX, 160.0f, HudTextScale, HudInk);
    DrawText(renderer, FormatScoreDigits(game.HighScore), LeftColumnX, 190.0f, HudTextScale, HudInk);

    const std::string& healthLabel = Tr("Hud.Health", "HEALTH");
    const std::string& ammoLabel = Tr("Hud.Ammo", "AMMO");
    // Both labels are needed before the block's first text is drawn, because the wider one decides
    // x0 for all its rows.
    const HudLayout layout = MeasureHudLayout(healthLabel, ammoLabel);
    const float x0 = layout.x0;
    DrawText(renderer, healthLabel, x0, HealthRowY, HudTextScale, HudInk);
    DrawText(renderer, ammoLabel, x0, AmmoRowY, HudTextScale, HudInk);

    const float bx = layout.barX;
    const float healthY = HealthRowY + BarOffsetY;
    const float ammoY = AmmoRowY + BarOffsetY;
    FillRect(renderer, bx, healthY, HudBarWidth, HudBarHeight, HealthBack);
    FillBar(renderer, bx, healthY, BarShare(float(game.Player.Hp), float(game.Player.MaxHp)), HealthFill);
    FillRect(renderer, bx, ammoY, HudBarWidth, HudBarHeight, AmmoBack);
    FillBar(renderer, bx, ammoY, BarShare(game.AmmoMeter, AmmoFull), AmmoFill);

    // Stock, bomb and kit rows start at x0 rather than barX, so they line up with the labels and
    // shift with them.
    DrawSprite(renderer, SpritePlayer, x0 + StockIconSize * 0.5f, StockIconY, StockIconSize, StockIconSize);
    std::string stocks = "x";
    stocks += std::to_string(game.Player.Stocks);
    DrawText(renderer, stocks, x0 + StockIconSize + StockTextGap, StockTextY, HudTextScale, HudInk);

    DrawIconRow(renderer, SpriteBomb, game.Bombs, x0, BombIconY);
    DrawIconRow(renderer, SpriteFirstAidKit, game.FirstAidKits, x0, KitIconY);
}
