/*
 * Draws the help screen from top to bottom at fixed heights, with everything centred on the
 * canvas. Only the horizontal spacing of the pickup row is computed: the translated names are
 * measured first, ItemSpacing turns their widths into one common distance, and the sprites and
 * names are then placed with it. The state that help returns to selects the wording of the hints
 * and changes nothing else.
 */
#include "app/HelpScreen.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/ControllerHint.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/ScreenText.h"
#include "gfx/Primitives.h"
#include "gfx/SpriteDraw.h"
#include "gfx/Text.h"

namespace {

constexpr PackedColor BackgroundColor = MakePackedColor(0, 0, 0, 255);
constexpr PackedColor TitleColor = MakePackedColor(240, 240, 240, 255);
constexpr PackedColor BodyColor = MakePackedColor(220, 220, 220, 255);
constexpr PackedColor LabelColor = MakePackedColor(185, 185, 185, 255);
constexpr PackedColor HintColor = MakePackedColor(225, 225, 225, 255);

constexpr ScreenText Title = {"Help.Title", "HELP"};
constexpr ScreenText Intro = {"Help.Intro", "SURVIVE THE ROAD AND CLEAR ENEMIES"};
constexpr ScreenText ItemsHeading = {"Help.Items.Title", "ITEMS"};
constexpr ScreenText BombsTip = {"Help.Tip.Bombs", "USE BOMBS TO CLEAR THE SCREEN"};
constexpr ScreenText FirstAidTip = {"Help.Tip.FirstAid", "USE FIRST AID WHEN NEEDED"};
constexpr ScreenText BackToPauseHint = {"Help.Hint.BackToPauseMenu", "ENTER OR ESC BACK TO PAUSE MENU"};
constexpr ScreenText BackToMainHint = {"Help.Hint.BackToMainMenu", "ENTER OR ESC BACK TO MAIN MENU"};
constexpr ScreenText PauseMenuWord = {"Controller.Hint.PauseMenu", "PAUSE MENU"};
constexpr ScreenText MainMenuWord = {"Controller.Hint.MainMenu", "MAIN MENU"};

struct HelpItem {
    SpriteId sprite;
    ScreenText name;
};

// The order here is the order on screen, left to right. The arrays follow this size, but the
// factors 3.0 in ItemSpacing and 1.5 in DrawHelpScreen hold for four items only.
constexpr std::array<HelpItem, 4> Items = {{
    {SpriteFirstAidKit, {"Help.Item.FirstAid", "FIRST AID"}},
    {SpriteBomb, {"Help.Item.Bomb", "BOMB"}},
    {SpriteInvincibility, {"Help.Item.Invincibility", "INVINCIBILITY"}},
    {SpriteDualWeapon, {"Help.Item.DualWeapon", "DUAL WEAPON"}},
}};

constexpr int TitleScale = 6;
constexpr int IntroScale = 3;
constexpr int HeadingScale = 4;
constexpr int ItemScale = 2;
constexpr int TipScale = 3;
constexpr int HintScale = 2;

constexpr float TitleY = 42.0f;
constexpr float IntroY = 124.0f;
constexpr float HeadingY = 192.0f;
constexpr float SpriteCenterY = 258.0f;
constexpr float SpriteSize = 24.0f;
constexpr float ItemNameY = 280.0f;
constexpr float BombsTipY = 348.0f;
constexpr float FirstAidTipY = 416.0f;
constexpr float HintY = 470.0f;
constexpr float ControllerHintY = 498.0f;

constexpr float MinItemSpacing = 32.0f;
constexpr float ItemGap = 20.0f;
// Half of SpriteSize, so that the outer sprites keep their margin even when all names are very
// short.
constexpr float MinHalfItemWidth = 12.0f;

// Distance between the item centres: as tight as the names allow, less only when the canvas
// is too narrow for that.
float ItemSpacing(const std::array<int32_t, Items.size()>& widths, float canvasWidth)
{
    // Two centred neighbours touch when their distance is half the sum of their widths, and the
    // gap is added to that. Widths 100, 60, 160 and 120 need 100, 130 and 160, so the whole row
    // uses 160.
    float needed = MinItemSpacing;
    for (size_t i = 0; i + 1 < widths.size(); ++i) {
        needed = std::max(needed, float(widths[i] + widths[i + 1]) / 2.0f + ItemGap);
    }
    const int32_t widest = *std::max_element(widths.begin(), widths.end());
    // The widest name sets the margin on both sides, wherever it stands in the row. With a widest
    // name of 160 the edge is 80 + 20 = 100.
    const float edge = std::max(MinHalfItemWidth, float(widest) / 2.0f) + ItemGap;
    // Four centres span three distances. A canvas 800 wide leaves (800 - 200) / 3 = 200, so the
    // needed 160 is used; one 600 wide leaves about 133, and the names move closer together. The
    // lower bound keeps the distance from shrinking to nothing or turning negative.
    const float available = std::max(MinItemSpacing, (canvasWidth - 2.0f * edge) / 3.0f);
    return std::min(available, needed);
}

} // namespace

void DrawHelpScreen(SDL_Renderer* renderer, const Game& game, const InputDevices& devices)
{
    const float width = float(LogicalWidth);
    const float cx = width / 2.0f;
    // Covers the whole logical canvas, so nothing drawn earlier shows through.
    FillRect(renderer, 0.0f, 0.0f, width, float(LogicalHeight), BackgroundColor);

    // Any return state other than ScreenPaused gets the main menu wording.
    const bool fromPause = game.helpReturnState == ScreenPaused;
    const std::string& hint = Tr(fromPause ? BackToPauseHint : BackToMainHint);
    const std::string& controllerWord = Tr(fromPause ? PauseMenuWord : MainMenuWord);
    const std::string controllerLine = ControllerHintText(game, devices, controllerWord, controllerWord);

    DrawTextCentered(renderer, Tr(Title), cx, TitleY, TitleScale, TitleColor);
    DrawTextCentered(renderer, Tr(Intro), cx, IntroY, IntroScale, BodyColor);
    DrawTextCentered(renderer, Tr(ItemsHeading), cx, HeadingY, HeadingScale, BodyColor);

    // The strings are not copied: the pointers are used again in the last loop, so what Tr returns
    // must stay valid until then.
    std::array<const std::string*, Items.size()> names{};
    std::array<int32_t, Items.size()> widths{};
    for (size_t i = 0; i < Items.size(); ++i) {
        names[i] = &Tr(Items[i].name);
        widths[i] = MeasureText(*names[i], ItemScale);
    }
    const float spacing = ItemSpacing(widths, width);
    // The row is symmetric about the centre: with a distance of 160 the items stand at -240, -80,
    // 80 and 240 from cx.
    const float firstX = cx - 1.5f * spacing;
    for (size_t i = 0; i < Items.size(); ++i) {
        DrawSprite(renderer, Items[i].sprite, firstX + float(i) * spacing, SpriteCenterY, SpriteSize, SpriteSize);
    }
    for (size_t i = 0; i < Items.size(); ++i) {
        DrawTextCentered(renderer, *names[i], firstX + float(i) * spacing, ItemNameY, ItemScale, LabelColor);
    }

    DrawTextCentered(renderer, Tr(BombsTip), cx, BombsTipY, TipScale, BodyColor);
    DrawTextCentered(renderer, Tr(FirstAidTip), cx, FirstAidTipY, TipScale, BodyColor);
    DrawTextCentered(renderer, hint, cx, HintY, HintScale, HintColor);
    // This line comes last and lowest, so leaving it out moves nothing else.
    if (!controllerLine.empty()) {
        DrawTextCentered(renderer, controllerLine, cx, ControllerHintY, HintScale, HintColor);
    }
}
