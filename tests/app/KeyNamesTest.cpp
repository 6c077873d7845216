// Bound keys are shown by the name their position has in the player's keyboard layout; the
// binding itself stays the position.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>

#include "app/ButtonLabels.h"
#include "app/Game.h"
#include "app/KeyGroups.h"
#include "app/OptionsRows.h"
#include "app/ScreenKeys.h"
#include "persist/Localization.h"
#include "persist/OptionsFile.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

// A German keyboard: Y and Z swapped, the umlauts and sharp s where the US layout has
// punctuation, a dead acute accent left of Backspace and an extra key beside left Shift.
uint32_t GermanLayout(uint32_t scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_Y: return 'z';
    case SDL_SCANCODE_Z: return 'y';
    case SDL_SCANCODE_SEMICOLON: return 0x00F6;   // ö
    case SDL_SCANCODE_APOSTROPHE: return 0x00E4;  // ä
    case SDL_SCANCODE_LEFTBRACKET: return 0x00FC; // ü
    case SDL_SCANCODE_MINUS: return 0x00DF;       // ß
    case SDL_SCANCODE_EQUALS: return 0x00B4;      // ´
    case SDL_SCANCODE_GRAVE: return '^';
    case SDL_SCANCODE_RIGHTBRACKET: return '+';
    case SDL_SCANCODE_NONUSBACKSLASH: return '<';
    default: return CurrentLayoutKey(scancode);
    }
}

// A Russian keyboard: Cyrillic letters, which the font does not draw.
uint32_t RussianLayout(uint32_t scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_Q: return 0x0439; // й
    case SDL_SCANCODE_Z: return 0x044F; // я
    default: return CurrentLayoutKey(scancode);
    }
}

struct NameCase {
    uint32_t scancode;
    const char* us;
    const char* german;
};

TEST(KeyNames, FollowTheLayoutAndFallBackToThePositionsName)
{
    // The offscreen driver keeps SDL's own layout, the US one.
    const NameCase cases[] = {
        {SDL_SCANCODE_Y, "Y", "Z"},
        {SDL_SCANCODE_Z, "Z", "Y"},
        {SDL_SCANCODE_SEMICOLON, ";", "Ö"},
        {SDL_SCANCODE_APOSTROPHE, "'", "Ä"},
        {SDL_SCANCODE_LEFTBRACKET, "[", "Ü"},
        {SDL_SCANCODE_MINUS, "-", "ß"},
        {SDL_SCANCODE_EQUALS, "=", "="}, // the font has no acute accent: the position's name
        {SDL_SCANCODE_GRAVE, "`", "^"},
        {SDL_SCANCODE_RIGHTBRACKET, "]", "+"},
        {SDL_SCANCODE_NONUSBACKSLASH, "NONUSBACKSLASH", "<"},
        {SDL_SCANCODE_A, "A", "A"},
        {SDL_SCANCODE_LCTRL, "LEFT CTRL", "LEFT CTRL"},
        {SDL_SCANCODE_SPACE, "SPACE", "SPACE"},
        {SDL_SCANCODE_KP_ENTER, "KEYPAD ENTER", "KEYPAD ENTER"},
        {1, "SCANCODE 1", "SCANCODE 1"},
        {511, "SCANCODE 511", "SCANCODE 511"},
        {0, "UNBOUND", "UNBOUND"},
        {512, "UNBOUND", "UNBOUND"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(KeyboardKeyLabel(c.scancode), c.us) << c.scancode;
        EXPECT_EQ(KeyboardKeyLabel(c.scancode, GermanLayout), c.german) << c.scancode;
    }
    EXPECT_EQ(KeyboardKeyLabel(SDL_SCANCODE_Q, RussianLayout), "Q");
    EXPECT_EQ(KeyboardKeyLabel(SDL_SCANCODE_Z, RussianLayout), "Z");
    EXPECT_EQ(KeyboardKeyLabel(SDL_SCANCODE_X, RussianLayout), "X");
}

TEST(KeyNames, TheNumberedFallbackSpeaksTheLanguage)
{
    LocalizationState.texts["Controls.ScancodePrefix"] = "TASTENCODE";
    EXPECT_EQ(KeyboardKeyLabel(1, GermanLayout), "TASTENCODE 1");
    LocalizationState.texts.clear();
}

// The key labelled Z on a German keyboard is bound: the page names it Z, and Config.ini holds
// its position, the US Y, exactly as a US keyboard would have it written.
TEST(KeyNames, ABindingStoresThePositionWhateverItsName)
{
    SdlSession sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    RemoveOptionsFiles();
    Game game;
    game.screenState = ScreenOptions;
    game.optionsPage = PageControls;
    game.controlsPageSelection = ControlsRowFirstAction + uint32_t(KeyboardAction::MoveLeft);
    HandleKeyDown(game, nullptr, nullptr, KeyReturn);
    ASSERT_TRUE(game.captureActive);
    HandleKeyDown(game, nullptr, nullptr, SDL_SCANCODE_Y);
    ASSERT_FALSE(game.captureActive);
    const uint32_t bound = game.editKeyboardBindings[uint32_t(KeyboardAction::MoveLeft)];
    EXPECT_EQ(bound, uint32_t(SDL_SCANCODE_Y));
    EXPECT_EQ(KeyboardKeyLabel(bound, GermanLayout), "Z");

    game.controlsPageSelection = FirstFixedRow(ControlsPageRowCount) + uint32_t(FixedRow::Apply);
    HandleKeyDown(game, nullptr, nullptr, KeyReturn);
    ASSERT_TRUE(game.optionsDirty);
    ASSERT_TRUE(SaveOptions(game));
    std::string expected = DefaultOptionsFile();
    const std::string moveLeft = "MoveLeft=\"80\"";
    expected.replace(expected.find(moveLeft), moveLeft.size(), "MoveLeft=\"28\"");
    EXPECT_EQ(StoredFile("Config.ini"), expected);
    RemoveOptionsFiles();
}

} // namespace
