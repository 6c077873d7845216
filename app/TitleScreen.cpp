#include "app/TitleScreen.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/MenuList.h"
#include "app/MenuRows.h"
#include "app/ScreenText.h"
#include "gfx/Text.h"

namespace {

constexpr PackedColor FirstWordColor = MakePackedColor(55, 130, 255, 255);
constexpr PackedColor SecondWordColor = MakePackedColor(245, 160, 50, 255);
constexpr PackedColor VersionColor = MakePackedColor(145, 145, 145, 255);
constexpr PackedColor SelectedItemColor = MakePackedColor(245, 245, 245, 255);
constexpr PackedColor ItemColor = MakePackedColor(185, 185, 185, 255);

constexpr const char* FirstWord = "VELMORA";
constexpr const char* SecondWord = "QUELL";
constexpr std::string_view Version = "v" VQ_VERSION_TEXT;

constexpr int WordScale = 10;
constexpr int VersionScale = 3;

constexpr float ItemPitch = 36.0f;
constexpr float ItemHeight = 32.0f;
// Vertical budget of the screen: words and version above, a margin, the list, a margin below.
constexpr float ScreenBudget = 682.0f;
constexpr float WordsHeight = 250.0f;
constexpr float ListGap = 30.0f;
constexpr float BottomMargin = 24.0f;
constexpr float TopMargin = 24.0f;
constexpr float TitleLift = 64.0f;

constexpr float FirstWordOffsetX = -362.0f;
constexpr float FirstWordOffsetY = 64.0f;
constexpr float SecondWordOffsetX = -60.0f;
constexpr float SecondWordOffsetY = 176.0f;
constexpr float VersionOffsetY = 262.0f;
constexpr float VersionRightMargin = 22.0f;
constexpr float VersionMinOffsetX = 8.0f;
constexpr float ListOffsetY = 314.0f;

constexpr MenuListStyle ItemStyle = {
    .rowScale = 4,
    .cursorScale = 3,
    .rowPitch = ItemPitch,
    .cursorOffsetX = -28.0f,
    .cursorOffsetY = 4.0f,
    .rowColor = ItemColor,
    .selectedColor = SelectedItemColor,
};

// Indexed by MainMenuItem.
constexpr std::array<ScreenText, 6> ItemTexts = {{
    {"MainMenu.ContinueGame", "CONTINUE GAME"},
    {"MainMenu.NewGame", "NEW GAME"},
    {"MainMenu.Options", "OPTIONS"},
    {"MainMenu.Help", "HELP"},
    {"MainMenu.Credits", "CREDITS"},
    {"MainMenu.Quit", "QUIT"},
}};

} // namespace

void DrawMainMenu(SDL_Renderer* renderer, const Game& game)
{
    const float width = float(LogicalWidth);
    const float cx = width * 0.5f;
    // The background is the black the frame loop has just cleared the canvas to: a fill of the
    // whole canvas over it would change no pixel and cost as much as the clear.

    const uint32_t count = MainMenuItemCount(game);
    const float blockHeight = float(count - 1) * ItemPitch + ItemHeight;
    const float top =
        std::max(0.0f, (ScreenBudget - (WordsHeight + blockHeight + ListGap + BottomMargin)) * 0.5f) + TopMargin -
        TitleLift;

    const float secondWordX = cx + SecondWordOffsetX;
    DrawText(renderer, FirstWord, cx + FirstWordOffsetX, top + FirstWordOffsetY, WordScale, FirstWordColor);
    DrawText(renderer, SecondWord, secondWordX, top + SecondWordOffsetY, WordScale, SecondWordColor);

    // The version's last lit column ends under the second word's, kept clear of the right edge
    // and never left of the centre.
    const float fullWidth = float(MeasureText(Version, VersionScale));
    const float aligned =
        secondWordX + float(MeasureTextTrimmed(SecondWord, WordScale)) - float(MeasureTextTrimmed(Version, VersionScale));
    const float versionX = std::max(std::min(width - VersionRightMargin - fullWidth, aligned), cx + VersionMinOffsetX);
    DrawText(renderer, Version, versionX, top + VersionOffsetY, VersionScale, VersionColor);

    std::array<const std::string*, ItemTexts.size()> items{};
    for (uint32_t row = 0; row < count; ++row) {
        items[row] = &Tr(ItemTexts[size_t(MainMenuItemAt(game, row))]);
    }
    const std::span<const std::string* const> shown(items.data(), count);
    const float left = cx - float(WidestMenuRow(shown, ItemStyle)) * 0.5f;
    DrawMenuList(renderer, shown, left, top + ListOffsetY, ShownMainMenuRow(game), ItemStyle);
}
