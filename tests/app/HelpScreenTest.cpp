// The help screen: texts, the row of pickups with their names, and the way back.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ScreenFixture.h"
#include "app/HelpScreen.h"
#include "gfx/Primitives.h"
#include "gfx/SpriteDraw.h"

namespace {

// The expected colours are written out here instead of taken from the drawing code, so a changed
// shade there fails the picture comparison.
constexpr PackedColor Title = MakePackedColor(240, 240, 240);
constexpr PackedColor Body = MakePackedColor(220, 220, 220);
constexpr PackedColor Label = MakePackedColor(185, 185, 185);
constexpr PackedColor Hint = MakePackedColor(225, 225, 225);

struct HelpCase {
    const char* name;
    int width;
    // The factor from canvas units to output pixels. The positions in the table are canvas units
    // and stay the same at 0.5.
    float zoom;
    bool fromPause;
    Controllers controllers;
    bool germanItems;
    // The x centres of the four pickups, spread evenly around the middle of the canvas: with
    // spacing 188 the first lies at 640 - 1.5 x 188 = 358, on the narrow canvas at 480 - 282 =
    // 198. Half of 182 plus half of 154 is 168, so 188 leaves a gap of 20 between the widest
    // neighbours.
    std::array<float, 4> itemX;
};

// gtest finds this function through the argument's namespace and prints the case's name in
// failures, not the raw bytes of the struct.
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

const std::array<const char*, 4> EnglishItems = {"FIRST AID", "BOMB", "INVINCIBILITY", "DUAL WEAPON"};
const std::array<const char*, 4> GermanItems = {"ERSTE HILFE", "BOMBE", "UNVERWUNDBARKEIT", "DOPPELWAFFE"};

// English names measure 126, 56, 182 and 154 at scale 2: spacing 188 on both widths. The German
// ones need 209 between the widest pair, which puts the centres on half pixels.
const HelpCase HelpCases[] = {
    {"W1280FromMenu", 1280, 1.0f, false, Controllers::None, false, {358, 546, 734, 922}},
    {"W1280FromPause", 1280, 1.0f, true, Controllers::None, false, {358, 546, 734, 922}},
    {"W1280FromPauseWithBothControllers", 1280, 1.0f, true, Controllers::Both, false, {358, 546, 734, 922}},
    {"W960FromMenu", 960, 1.0f, false, Controllers::None, false, {198, 386, 574, 762}},
    {"W960FromMenuWithJoystick", 960, 1.0f, false, Controllers::Joystick, false, {198, 386, 574, 762}},
    {"W960GermanItems", 960, 1.0f, false, Controllers::None, true, {166.5f, 375.5f, 584.5f, 793.5f}},
    {"W1280HalfSizeOutput", 1280, 0.5f, true, Controllers::None, false, {358, 546, 734, 922}},
    {"W960HalfSizeOutput", 960, 0.5f, false, Controllers::Joystick, false, {198, 386, 574, 762}},
};

class HelpScreenLayout : public ScreenTest, public testing::WithParamInterface<HelpCase> {};

TEST_P(HelpScreenLayout, EveryTextAndPickupWhereItBelongs)
{
    const HelpCase c = GetParam();
    Open(c.width, c.zoom);
    // The comparison at half size means little unless the smaller output is really in force, so a
    // wrong unit ends the test here.
    if (c.zoom == 0.5f) {
        ASSERT_EQ(PixelUnit(canvas->renderer()), 2);
    }
    Plug(c.controllers);
    game.helpReturnState = c.fromPause ? ScreenPaused : ScreenMainMenu;
    const std::array<const char*, 4>& names = c.germanItems ? GermanItems : EnglishItems;
    if (c.germanItems) {
        // Only the four item names are replaced, written straight into the localization texts;
        // headings and hints are still expected in English.
        const char* keys[] = {"Help.Item.FirstAid", "Help.Item.Bomb", "Help.Item.Invincibility", "Help.Item.DualWeapon"};
        for (int i = 0; i < 4; ++i) {
            LocalizationState.texts[keys[i]] = names[size_t(i)];
        }
    }
    // The expected picture starts on black, so the green given here must not show through: the
    // screen has to paint the whole canvas itself.
    const PixelImage shown =
        Draw([&](SDL_Renderer* r) { DrawHelpScreen(r, game, devices); }, MakePackedColor(20, 60, 20));

    // The pickups as the sprite drawing puts them, 24 x 24 around (x_i, 258), on black.
    const SpriteId sprites[] = {SpriteFirstAidKit, SpriteBomb, SpriteInvincibility, SpriteDualWeapon};
    PixelImage expected = Draw([&](SDL_Renderer* r) {
        for (int i = 0; i < 4; ++i) {
            DrawSprite(r, sprites[i], c.itemX[size_t(i)], 258, 24, 24);
        }
    });
    const float cx = float(c.width) / 2.0f;
    // The hints name the menu that helpReturnState leads back to, so both texts must follow the
    // same flag.
    const std::string menu = c.fromPause ? "PAUSE MENU" : "MAIN MENU";
    PaintText(expected, Centered("HELP", cx, 42, 6, Title), c.zoom);
    PaintText(expected, Centered("SURVIVE THE ROAD AND CLEAR ENEMIES", cx, 124, 3, Body), c.zoom);
    PaintText(expected, Centered("ITEMS", cx, 192, 4, Body), c.zoom);
    for (size_t i = 0; i < 4; ++i) {
        PaintText(expected, Centered(names[i], c.itemX[i], 280, 2, Label), c.zoom);
    }
    PaintText(expected, Centered("USE BOMBS TO CLEAR THE SCREEN", cx, 348, 3, Body), c.zoom);
    PaintText(expected, Centered("USE FIRST AID WHEN NEEDED", cx, 416, 3, Body), c.zoom);
    PaintText(expected, Centered("ENTER OR ESC BACK TO " + menu, cx, 470, 2, Hint), c.zoom);
    // Without a controller nothing is painted at 498, so a hint drawn there by mistake shows up as
    // a difference.
    if (c.controllers == Controllers::Joystick) {
        PaintText(expected, Centered("JOY BUTTON 0 OR BUTTON 3 " + menu, cx, 498, 2, Hint), c.zoom);
    } else if (c.controllers == Controllers::Both) {
        PaintText(expected, Centered("PAD A OR B " + menu + "   JOY BUTTON 0 OR BUTTON 3 " + menu, cx, 498, 2, Hint),
                  c.zoom);
    }
    EXPECT_TRUE(SamePicture(shown, expected));
}

INSTANTIATE_TEST_SUITE_P(Table, HelpScreenLayout, testing::ValuesIn(HelpCases),
                         [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

} // namespace
