/*
 * Draws one frame of the rising credits over a full black background. Each height is worked out
 * from game.creditsScroll alone, so nothing is kept between frames and the scroll must be advanced
 * elsewhere.
 */
#include "app/CreditsScreen.h"

#include <array>
#include <string_view>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/ScreenText.h"
#include "gfx/Primitives.h"
#include "gfx/Text.h"

namespace {

constexpr PackedColor BackgroundColor = MakePackedColor(0, 0, 0, 255);
constexpr PackedColor HeadingColor = MakePackedColor(245, 245, 245, 255);
constexpr PackedColor AuthorColor = MakePackedColor(185, 185, 185, 255);

// The same author under every heading, in every language.
constexpr std::string_view AuthorLine = "Alrik \"Ostrel\" Maradin";

constexpr std::array<ScreenText, 3> Headings = {{
    {"Credits.ProgrammedBy", "PROGRAMMED BY"},
    {"Credits.GfxBy", "GFX BY"},
    {"Credits.SfxMusicBy", "SFX & MUSIC BY"},
}};

constexpr int TextScale = 4;
// At scroll 0 the first heading waits just below the canvas.
constexpr float StartY = 760.0f;
constexpr float AuthorOffsetY = 38.0f;
// Distance from one heading to the next: at scroll 0 the third stands at 760 + 2 * 114 = 988 and
// its author line at 1026.
constexpr float HeadingPitch = 114.0f;

} // namespace

void DrawCredits(SDL_Renderer* renderer, const Game& game)
{
    const float cx = float(LogicalWidth) * 0.5f;
    FillRect(renderer, 0.0f, 0.0f, float(LogicalWidth), float(LogicalHeight), BackgroundColor);
    // A growing scroll moves the whole block up; at 760 the first heading stands at y 0.
    const float top = StartY - game.creditsScroll;
    for (size_t i = 0; i < Headings.size(); ++i) {
        const float y = top + HeadingPitch * float(i);
        DrawTextCentered(renderer, Tr(Headings[i]), cx, y, TextScale, HeadingColor);
        DrawTextCentered(renderer, AuthorLine, cx, y + AuthorOffsetY, TextScale, AuthorColor);
    }
}
