// The options screen as drawn: the page list and the three setting pages with their columns,
// cursor, capture prompt and hint lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "OptionsScreenColors.h"
#include "ScreenFixture.h"
#include "app/OptionsScreen.h"
#include "app/OptionsText.h"
#include "app/ScreenKeys.h"
#include "persist/Localization.h"

namespace {

using namespace OptionsScreenColors;

using Rows = OptionRows;

// Prepares a game state, draws the options screen from it and checks the picture, either whole
// against one the test paints itself or by looking for single texts at computed places. A test
// opens the canvas at the wanted width first, then plugs in controllers and sets page and
// selection, and draws last, because a picture shows the state at the moment of drawing. Two
// tables drive the whole-picture checks; the tests after them follow columns, devices and
// languages through changes. The localization record is global and shared with the text builder
// tests, so whatever a test puts there has to be reset.
class OptionsScreenTest : public ScreenTest {
protected:
    // The list holds just these two languages. That makes "fr" an unlisted code in the cases
    // below, and "de" the neighbour that one press of RIGHT reaches from "en".
    void SetUp() override
    {
        ScreenTest::SetUp();
        LocalizationState.languages = {{"en", "English", "Localization/En.ini"},
                                       {"de", "Deutsch", "Localization/De.ini"}};
    }
    // Replacing the whole record drops the languages, the current language and any texts a test
    // has overridden. Without it a German title from one test would show up in the next.
    void TearDown() override
    {
        ScreenTest::TearDown();
        LocalizationState = LocalizationRecord();
    }

    // Renders afresh on each call from game and devices as they are now, so a test can draw,
    // change something and draw again to see the difference.
    PixelImage DrawOptions()
    {
        return Draw([&](SDL_Renderer* r) { DrawOptionsScreen(r, game, devices); });
    }

    // The title and the page heading every page starts with.
    PixelImage Frame(const char* heading) const
    {
        // Reads the global width at the time of the call, so the frame must be built after Open.
        // At 1280 the centre is 640, at 960 it is 480.
        const float cx = float(LogicalWidth) / 2.0f;
        PixelImage expected = Blank();
        PaintText(expected, Centered("OPTIONS", cx, 42, 6, Title));
        PaintText(expected, Centered(heading, cx, 100, 4, Heading));
        return expected;
    }
};

// ---- Page list --------------------------------------------------------------------------------

struct MenuCase {
    const char* name;
    int width;
    Controllers controllers;
    ScreenState returnState;
    // Index into the four items, 0 to 3. A larger value matches no item, so the expected picture
    // then has no bright row and no cursor.
    uint32_t selection;
    float left; // the items' x; the widest (CONTROLS, GRAPHICS) is 168 px
    const char* hint;
    // Empty when no controller is plugged in; the test then paints no second line, and a line
    // drawn by the screen anyway would count as a difference.
    const char* controllerHint;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

// The left edge is the centre less half of the widest item: 640 - 168 / 2 = 556, and 480 - 84 =
// 396 at the narrow width. The return state decides whether the hints name the main menu or the
// pause menu.
const MenuCase MenuCases[] = {
    {"W1280FromTitle", 1280, Controllers::None, ScreenMainMenu, 0, 556, "ENTER SELECT   ESC BACK TO MAIN MENU", ""},
    {"W1280FromPauseOnBack", 1280, Controllers::None, ScreenPaused, 3, 556, "ENTER SELECT   ESC BACK TO PAUSE MENU", ""},
    {"W960FromPauseGamepad", 960, Controllers::Gamepad, ScreenPaused, 1, 396, "ENTER SELECT   ESC BACK TO PAUSE MENU",
     "PAD A SELECT B PAUSE MENU"},
    {"W1280FromTitleBoth", 1280, Controllers::Both, ScreenMainMenu, 2, 556, "ENTER SELECT   ESC BACK TO MAIN MENU",
     "PAD A SELECT B MAIN MENU   JOY BUTTON 0 SELECT BUTTON 3 MAIN MENU"},
    {"W960RowPastTheEndHasNoCursor", 960, Controllers::Joystick, ScreenMainMenu, 6, 396,
     "ENTER SELECT   ESC BACK TO MAIN MENU", "JOY BUTTON 0 SELECT BUTTON 3 MAIN MENU"},
};

// The fixture already derives from the plain test class, so the parameter comes in through
// WithParamInterface, not TestWithParam, which would bring in a second test base.
class OptionsMenuPage : public OptionsScreenTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(OptionsMenuPage, EveryTextWhereItBelongsAndNothingElse)
{
    const MenuCase c = GetParam();
    Open(c.width);
    Plug(c.controllers);
    game.screenState = ScreenOptions;
    game.optionsReturnState = c.returnState;
    game.menuPageSelection = c.selection;
    const PixelImage shown = DrawOptions();

    const float cx = float(c.width) / 2.0f;
    // The expected picture is put together from the case's numbers alone and compared as a whole,
    // so a stray text fails the test as surely as a missing or shifted one.
    PixelImage expected = Frame("MENU");
    const char* items[] = {"CONTROLS", "GRAPHICS", "AUDIO", "BACK"};
    for (uint32_t i = 0; i < 4; ++i) {
        // Items are 34 px apart from 217 down, which puts BACK, item 3, at 217 + 102 = 319.
        const float y = 217.0f + 34.0f * float(i);
        const bool selected = i == c.selection;
        PaintText(expected, {items[i], c.left, y, 3, selected ? Selected : Row});
        if (selected) {
            // The cursor is painted in addition to the item and hangs 27 px left of it, so the
            // item's own x stays the same whether selected or not. At 1280 that is 556 - 27 = 529.
            PaintText(expected, {">", c.left - 27.0f, y, 3, Selected});
        }
    }
    PaintText(expected, Centered(c.hint, cx, 430, 2, Hint));
    if (*c.controllerHint) {
        PaintText(expected, Centered(c.controllerHint, cx, 458, 2, Hint));
    }
    EXPECT_TRUE(SamePicture(shown, expected));
}

// The case name becomes part of the test's name, so it has to be unique within the table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, OptionsMenuPage, testing::ValuesIn(MenuCases),
                         [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// ---- Setting pages ----------------------------------------------------------------------------

struct PageCase {
    const char* name;
    int width;
    Controllers controllers;
    // Called after the canvas is open and the controllers are plugged in. It must set optionsPage,
    // because the test picks the selection to write by that page.
    void (*setUp)(Game&);
    const char* heading;
    Rows rows; // the page's own rows; the four fixed rows follow
    // Counts through the page's own rows and on into the fixed ones. With the six rows of the
    // audio page, 6 is DEFAULT SETTINGS, 7 APPLY, 8 REVERT and 9 BACK.
    uint32_t selection;
    // The centre less half of label column, gap and value column. For 189 px values the block is
    // 336 + 32 + 189 = 557 px, so at 1280 it starts at 640 - 278.5 = 361.5.
    float labelX;
    // Always labelX + 368, the label column and the gap: 361.5 + 368 = 729.5.
    float valueX;
    std::string firstHint;
    // Hint for the usual key help, Prompt while a capture waits for input. The second line has no
    // such field, as it is painted in Hint in both situations.
    PackedColor firstHintColor;
    std::string secondHint;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

// The bindings of a fresh game. DEVICE takes row 0, so the action in slot n stands on row n + 1:
// FIRE is slot 2 and row 3.
const Rows KeyboardRows = {{"DEVICE", "KEYBOARD"}, {"MOVE LEFT", "LEFT"}, {"MOVE RIGHT", "RIGHT"},
                           {"FIRE", "LEFT CTRL"},  {"BOMB", "X"},         {"HEAL", "SPACE"}};
const Rows DefaultGraphicsRows = {{"RESOLUTION", "1280X720"},
                                  {"ASPECT MODE", "WIDESCREEN"},
                                  {"REFRESH RATE", "AUTO"},
                                  {"DISPLAY MODE", "FULLSCREEN"},
                                  {"VSYNC", "ON"}};

void OnControls(Game& game)
{
    game.optionsPage = PageControls;
}

// The device shown is taken from the edit state, where 1 is the gamepad. It sets no connection
// state; that comes from Plug, so the same function serves the ON and OFF cases.
void ShowGamepad(Game& game)
{
    game.optionsPage = PageControls;
    game.controlsEditActive = true;
    game.editControlsDevice = 1;
}

// Slot 1 of the joystick is BOMB, and -1 makes its row read UNBOUND. The capture is for slot 3,
// CONFIRM, which the prompt names; the case selects row 4 to match.
void CaptureJoystickConfirm(Game& game)
{
    game.optionsPage = PageControls;
    game.controlsEditActive = true;
    game.editControlsDevice = 2;
    game.editJoystickBindings[1] = -1;
    game.captureActive = true;
    game.captureDevice = CaptureJoystick;
    game.captureJoystickAction = 3;
}

// Gives the page two unusual bindings at once, slot 0 for MOVE LEFT and slot 4 for HEAL, while the
// capture waits on slot 2, FIRE. The captured row goes on showing its old key, LEFT CTRL.
void CaptureKeyboardFire(Game& game)
{
    game.optionsPage = PageControls;
    game.controlsEditActive = true;
    game.editKeyboardBindings[0] = 0; // unbound
    game.editKeyboardBindings[4] = 1; // SDL has no name for it
    game.captureActive = true;
    game.captureDevice = CaptureKeyboard;
    game.captureKeyboardAction = 2;
}

void OnGraphics(Game& game)
{
    game.optionsPage = PageGraphics;
}

// Moves each graphics value away from its default. Index 1 of the replaced resolution list is 960
// x 720, and the rows must show that entry, not the first one.
void ClassicWindow(Game& game)
{
    game.optionsPage = PageGraphics;
    game.AspectMode = Classic4x3;
    game.resolutions = {{640, 480}, {960, 720}};
    game.resolutionIndex = 1;
    game.RefreshRate = 144;
    game.Fullscreen = false;
    game.VSync = false;
}

void OnAudio(Game& game)
{
    game.optionsPage = PageAudio;
}

// Stored and edited settings differ on purpose. The page must show the edit, so the language row
// reads FR, not DEUTSCH. The volumes are whole percents here: 0, 5 and 100.
void EditedAudio(Game& game)
{
    game.optionsPage = PageAudio;
    game.audioSettings.Language = "de"; // the live language is not what the page shows
    game.audioEditActive = true;
    game.audioEdit = AudioSettings{0, 5, 100, false, true, "fr"};
}

// Page 9 is not one of the named pages and is drawn as the audio page. The code " DE", with its
// space and capitals, must still be matched to the listed "de" and show DEUTSCH.
void GermanOnAnUnknownPage(Game& game)
{
    game.optionsPage = static_cast<OptionsPage>(9);
    game.audioSettings.Language = " DE";
}

// Label column: DEFAULT SETTINGS is 336 px on every page. The value column is 32 px right of it;
// the block of both is centred.
const PageCase PageCases[] = {
    // Values up to LEFT CTRL, 189 px.
    {"ControlsKeyboardW1280", 1280, Controllers::None, OnControls, "CONTROLS", KeyboardRows, 0, 361.5f, 729.5f,
     "ENTER REBIND   LEFT / RIGHT DEVICE", Hint, "ESC BACK"},
    {"ControlsKeyboardW960Gamepad", 960, Controllers::Gamepad, OnControls, "CONTROLS", KeyboardRows, 9, 201.5f,
     569.5f, "ENTER REBIND   LEFT / RIGHT DEVICE", Hint, "PAD A SELECT B BACK"},
    // GAMEPAD (ON) is 252 px.
    {"ControlsGamepadConnected", 1280, Controllers::Gamepad, ShowGamepad, "CONTROLS",
     {{"DEVICE", "GAMEPAD (ON)"}, {"FIRE", "A"}, {"BOMB", "X"}, {"HEAL", "Y"}, {"CONFIRM", "A"}, {"BACK", "B"}}, 3,
     330, 698, "ENTER REBIND   LEFT / RIGHT DEVICE", Hint, "PAD A SELECT B BACK"},
    // GAMEPAD (OFF) is 273 px; a joystick alone does not turn it on.
    {"ControlsGamepadAbsentW960", 960, Controllers::Joystick, ShowGamepad, "CONTROLS",
     {{"DEVICE", "GAMEPAD (OFF)"}, {"FIRE", "A"}, {"BOMB", "X"}, {"HEAL", "Y"}, {"CONFIRM", "A"}, {"BACK", "B"}}, 3,
     159.5f, 527.5f, "ENTER REBIND   LEFT / RIGHT DEVICE", Hint, "JOY BUTTON 0 SELECT BUTTON 3 BACK"},
    // A capture hides the controller hint even with controllers connected.
    {"ControlsJoystickCapture", 1280, Controllers::Both, CaptureJoystickConfirm, "CONTROLS",
     {{"DEVICE", "JOYSTICK (ON)"},
      {"FIRE", "BUTTON 0"},
      {"BOMB", "UNBOUND"},
      {"HEAL", "BUTTON 2"},
      {"CONFIRM", "BUTTON 0"},
      {"BACK", "BUTTON 3"}},
     4, 319.5f, 687.5f, "PRESS A JOYSTICK BUTTON FOR CONFIRM", Prompt, "ESC CANCEL   DEL CLEAR"},
    // SCANCODE 1 is 210 px.
    {"ControlsKeyboardCaptureW960", 960, Controllers::Gamepad, CaptureKeyboardFire, "CONTROLS",
     {{"DEVICE", "KEYBOARD"},
      {"MOVE LEFT", "UNBOUND"},
      {"MOVE RIGHT", "RIGHT"},
      {"FIRE", "LEFT CTRL"},
      {"BOMB", "X"},
      {"HEAL", "SCANCODE 1"}},
     3, 191, 559, "PRESS A KEY FOR FIRE", Prompt, "ESC CANCEL   DEL CLEAR"},
    // Values up to 210 px (WIDESCREEN, FULLSCREEN).
    {"GraphicsDefaultsW1280", 1280, Controllers::None, OnGraphics, "GRAPHICS", DefaultGraphicsRows, 0, 351, 719,
     "LEFT / RIGHT CHANGE VALUE", Hint, "ENTER SELECT     ESC BACK"},
    {"GraphicsDefaultsW960Both", 960, Controllers::Both, OnGraphics, "GRAPHICS", DefaultGraphicsRows, 2, 191, 559,
     "LEFT / RIGHT CHANGE VALUE", Hint, "PAD A SELECT B BACK   JOY BUTTON 0 SELECT BUTTON 3 BACK"},
    // WINDOWED is the widest value, 168 px.
    {"GraphicsClassicWindowW960", 960, Controllers::None, ClassicWindow, "GRAPHICS",
     {{"RESOLUTION", "960X720"},
      {"ASPECT MODE", "4:3"},
      {"REFRESH RATE", "144 HZ"},
      {"DISPLAY MODE", "WINDOWED"},
      {"VSYNC", "OFF"}},
     8, 212, 580, "LEFT / RIGHT CHANGE VALUE", Hint, "ENTER SELECT     ESC BACK"},
    // ENGLISH, 147 px.
    {"AudioLiveW1280", 1280, Controllers::None, OnAudio, "AUDIO",
     {{"MASTER VOLUME", "100%"},
      {"MUSIC VOLUME", "50%"},
      {"SFX VOLUME", "75%"},
      {"MUSIC", "ON"},
      {"SFX", "ON"},
      {"LANGUAGE", "ENGLISH"}},
     7, 382.5f, 750.5f, "LEFT / RIGHT CHANGE VALUE", Hint, "ENTER SELECT     ESC BACK"},
    // 100%, 84 px; an unlisted language shows its code.
    {"AudioEditW960Joystick", 960, Controllers::Joystick, EditedAudio, "AUDIO",
     {{"MASTER VOLUME", "0%"},
      {"MUSIC VOLUME", "5%"},
      {"SFX VOLUME", "100%"},
      {"MUSIC", "OFF"},
      {"SFX", "ON"},
      {"LANGUAGE", "FR"}},
     5, 254, 622, "LEFT / RIGHT CHANGE VALUE", Hint, "JOY BUTTON 0 SELECT BUTTON 3 BACK"},
    {"PagePastAudioIsAudio", 1280, Controllers::None, GermanOnAnUnknownPage, "AUDIO",
     {{"MASTER VOLUME", "100%"},
      {"MUSIC VOLUME", "50%"},
      {"SFX VOLUME", "75%"},
      {"MUSIC", "ON"},
      {"SFX", "ON"},
      {"LANGUAGE", "DEUTSCH"}},
     0, 382.5f, 750.5f, "LEFT / RIGHT CHANGE VALUE", Hint, "ENTER SELECT     ESC BACK"},
};

// Same construction as the page list suite, with a case type of its own, so that both tables can
// share the fixture.
class OptionsSettingPage : public OptionsScreenTest, public testing::WithParamInterface<PageCase> {};

TEST_P(OptionsSettingPage, EveryTextWhereItBelongsAndNothingElse)
{
    const PageCase& c = GetParam();
    Open(c.width);
    Plug(c.controllers);
    game.screenState = ScreenOptions;
    c.setUp(game);
    // Each page keeps its own selection, so this has to come after setUp has chosen the page. The
    // last branch also takes the unknown page 9, just as the drawing does.
    uint32_t& selection = game.optionsPage == PageControls   ? game.controlsPageSelection
                          : game.optionsPage == PageGraphics ? game.graphicsPageSelection
                                                             : game.audioPageSelection;
    selection = c.selection;
    const PixelImage shown = DrawOptions();

    // A copy, because the case is const and the fixed rows are appended to it. They have an empty
    // value, which leaves their value column blank.
    Rows rows = c.rows;
    for (const char* fixed : {"DEFAULT SETTINGS", "APPLY", "REVERT", "BACK"}) {
        rows.emplace_back(fixed, "");
    }
    const float cx = float(c.width) / 2.0f;
    PixelImage expected = Frame(c.heading);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows start at 150 and are 34 px apart, so row 9, BACK on a page of ten rows, is at 456.
        const float y = 150.0f + 34.0f * float(r);
        const bool selected = r == c.selection;
        const PackedColor color = selected ? Selected : Row;
        if (selected) {
            // The cursor hangs 24 px left of the labels here, not 27 as on the page list.
            PaintText(expected, {">", c.labelX - 24.0f, y, 3, Selected});
        }
        PaintText(expected, {rows[r].first, c.labelX, y, 3, color});
        PaintText(expected, {rows[r].second, c.valueX, y, 3, color});
    }
    // The hints sit 42 and 70 px under the last row.
    const float lastRowY = 150.0f + 34.0f * float(rows.size() - 1);
    // The four fixed rows mean the list is not empty, so size() - 1 cannot wrap. Ten rows end at
    // 456 and put the hints at 498 and 526; the nine graphics rows end at 422 and put them at 464
    // and 492.
    PaintText(expected, Centered(c.firstHint, cx, lastRowY + 42.0f, 2, c.firstHintColor));
    PaintText(expected, Centered(c.secondHint, cx, lastRowY + 70.0f, 2, Hint));
    EXPECT_TRUE(SamePicture(shown, expected));
}

INSTANTIATE_TEST_SUITE_P(Table, OptionsSettingPage, testing::ValuesIn(PageCases),
                         [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// DEFAULT SETTINGS (336 px) and WIDESCREEN (210 px) set the columns; the cursor stands 24 px left
// of the labels.
TEST_F(OptionsScreenTest, GraphicsColumnsFollowTheWidestLabelAndValue)
{
    Open(1280);
    game.screenState = ScreenOptions;
    game.optionsPage = PageGraphics;
    game.graphicsPageSelection = 1;
    const PixelImage shown = DrawOptions();
    // The block is 336 + 32 + 210 = 578 px, so labels start at 640 - 289 = 351 and values at 351 +
    // 368 = 719. Row 1 is at 150 + 34 = 184.
    EXPECT_TRUE(TextDrawn(shown, {"ASPECT MODE", 351, 184, 3, Selected}));
    EXPECT_TRUE(TextDrawn(shown, {"WIDESCREEN", 719, 184, 3, Selected}));
    EXPECT_TRUE(TextDrawn(shown, {">", 327, 184, 3, Selected}));
    EXPECT_TRUE(TextDrawn(shown, {"RESOLUTION", 351, 150, 3, Row}));
}

TEST_F(OptionsScreenTest, DeviceRowFollowsAGamepadPluggedInWithoutAKey)
{
    Open(1280);
    game.screenState = ScreenOptions;
    ShowGamepad(game);
    // Puts the cursor on another row, so that DEVICE is drawn in the plain row colour looked for
    // below.
    game.controlsPageSelection = 3;
    // 320.5 is half of 368 + 273. Once the gamepad is connected the value shrinks to 252 px, half
    // the block is 310, and the columns move 10.5 px to the right with no key press in between.
    EXPECT_TRUE(TextDrawn(DrawOptions(), {"GAMEPAD (OFF)", 640 - 320.5f + 368, 150, 3, Row}));
    Plug(Controllers::Gamepad);
    EXPECT_TRUE(TextDrawn(DrawOptions(), {"GAMEPAD (ON)", 330 + 368, 150, 3, Row}));
}

// A device that is not plugged in is not "off": the state has words of its own.
TEST_F(OptionsScreenTest, TheDeviceStateHasItsOwnWords)
{
    Open(1280);
    game.screenState = ScreenOptions;
    ShowGamepad(game);
    game.controlsPageSelection = 3;
    // Sets the ordinary word for off as well, so a device row built from it would read AUS and
    // fail the check.
    LocalizationState.texts["Common.Off"] = "AUS";
    LocalizationState.texts["Device.Disconnected"] = "GETRENNT";
    // GAMEPAD (GETRENNT), 378 px, is the widest value.
    EXPECT_TRUE(TextDrawn(DrawOptions(), {"GAMEPAD (GETRENNT)", 640 - 373 + 368, 150, 3, Row}));
    Plug(Controllers::Gamepad);
    LocalizationState.texts["Common.On"] = "EIN";
    LocalizationState.texts["Device.Connected"] = "VERBUNDEN";
    // The longer word widens the value to 19 characters of 21 px, 399 px. Half of 368 + 399 is
    // 383.5, so the columns follow the translated text.
    EXPECT_TRUE(TextDrawn(DrawOptions(), {"GAMEPAD (VERBUNDEN)", 640 - 383.5f + 368, 150, 3, Row}));
}

TEST_F(OptionsScreenTest, ThePictureFollowsTheLanguageOfTheCatalog)
{
    Open(1280);
    game.screenState = ScreenOptions;
    game.optionsPage = PageAudio;
    LocalizationState.texts["Options.Title"] = "OPTIONEN";
    LocalizationState.texts["Common.On"] = "AN";
    const PixelImage shown = DrawOptions();
    EXPECT_TRUE(TextDrawn(shown, Centered("OPTIONEN", 640, 42, 6, Title)));
    // DEFAULT SETTINGS and ENGLISH still set the columns.
    EXPECT_TRUE(TextDrawn(shown, {"AN", 750.5f, 252, 3, Row}));
}

TEST_F(OptionsScreenTest, ALanguageAppliedShowsInTheNextFrame)
{
    Open(1280);
    InitLocalization(game);
    // Fixes the starting point: the "de" found at the end can then come only from the key presses.
    ASSERT_EQ(LocalizationState.currentLanguage, "en");
    game.screenState = ScreenOptions;
    // Item 2 of the page list. The page itself is not set here, so the RETURN below has to open
    // it. Later rows are selected directly, which leaves the keys to change and apply the
    // language.
    game.menuPageSelection = 2;
    HandleKeyDown(game, canvas->window(), canvas->renderer(), SDL_SCANCODE_RETURN); // AUDIO
    game.audioPageSelection = 5;
    HandleKeyDown(game, canvas->window(), canvas->renderer(), SDL_SCANCODE_RIGHT);
    game.audioPageSelection = 7;
    HandleKeyDown(game, canvas->window(), canvas->renderer(), SDL_SCANCODE_RETURN); // APPLY
    ASSERT_EQ(game.audioSettings.Language, "de");

    const PixelImage shown = DrawOptions();
    // The title comes from the German catalog without the test setting any text, so applying must
    // have loaded it before this draw.
    EXPECT_TRUE(TextDrawn(shown, Centered("OPTIONEN", 640, 42, 6, Title)));
    // GESAMTLAUTSTÄRKE and DEUTSCH set the columns.
    EXPECT_TRUE(TextDrawn(shown, {"SPRACHE", 382.5f, 320, 3, Row}));
    EXPECT_TRUE(TextDrawn(shown, {"DEUTSCH", 750.5f, 320, 3, Row}));
    // APPLY is row 7, at 150 + 7 * 34 = 388, and keeps the cursor after it was used. An umlaut
    // takes one 21 px cell like any other letter, though it is two bytes in UTF-8.
    EXPECT_TRUE(TextDrawn(shown, {"ÜBERNEHMEN", 382.5f, 388, 3, Selected}));
    EXPECT_TRUE(TextDrawn(shown, Centered("LINKS / RECHTS WERT ÄNDERN", 640, 498, 2, Hint)));
}

// ---- Text builders ----------------------------------------------------------------------------

TEST(OptionsText, PercentIsTheNearestWholeNumber)
{
    // Half a percent rounds up, 0.005 to 1%, while 99.4 goes down to 99%. Values below 0 and above
    // 1 are not clamped: -0.05 gives -5% and 1.25 gives 125%.
    const std::pair<float, const char*> cases[] = {{0.0f, "0%"},   {0.05f, "5%"},     {1.0f, "100%"},
                                                   {0.75f, "75%"}, {0.005f, "1%"},    {0.994f, "99%"},
                                                   {-0.05f, "-5%"}, {1.25f, "125%"}};
    for (const auto& [fraction, text] : cases) {
        EXPECT_EQ(FormatPercent(fraction), text) << fraction;
    }
}

// ActionName takes the device first, 0 for the keyboard and 1 or 2 for the controllers, then the
// slot. The same slot differs by device: 4 is HEAL on the keyboard and BACK on a controller. A
// slot past the end gives an empty name.
TEST(OptionsText, ActionNamesBySlotAndDevice)
{
    EXPECT_EQ(KeyboardActionName(0), "MOVE LEFT");
    EXPECT_EQ(KeyboardActionName(4), "HEAL");
    EXPECT_EQ(KeyboardActionName(5), "");
    EXPECT_EQ(ControllerActionName(3), "CONFIRM");
    EXPECT_EQ(ControllerActionName(99), "");
    EXPECT_EQ(ActionName(0, 1), "MOVE RIGHT");
    EXPECT_EQ(ActionName(1, 4), "BACK");
    EXPECT_EQ(ActionName(2, 0), "FIRE");
    // A plain TEST has no fixture to reset the global record, so the texts are cleared by hand.
    LocalizationState.texts.clear();
}

TEST(OptionsText, BindingLabelsOfEachDevice)
{
    // 0 is no key and 512 is one past SDL's last scancode; both read UNBOUND. 1 is in range but
    // has no SDL name, so its number is shown.
    const uint32_t keyboard[5] = {0, 512, 1, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_A};
    // -1 is no button and 26 is one past SDL's last gamepad button, so both ends of the range are
    // covered.
    const int32_t gamepad[5] = {-1, 26, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, 0, 1};
    const int32_t joystick[5] = {-1, 0, 3, 40, 2};
    BindingView view{0, keyboard, gamepad, joystick};
    EXPECT_EQ(BindingLabel(view, 0), "UNBOUND");
    EXPECT_EQ(BindingLabel(view, 1), "UNBOUND");
    EXPECT_EQ(BindingLabel(view, 2), "SCANCODE 1");
    EXPECT_EQ(BindingLabel(view, 3), "KEYPAD ENTER");
    EXPECT_EQ(BindingLabel(view, 4), "A");
    // Switching the device is enough to read the same slot from another array: slot 2 goes from
    // SCANCODE 1 to LEFTSHOULDER, SDL's own name for the button in capitals.
    view.device = 1;
    EXPECT_EQ(BindingLabel(view, 0), "UNBOUND");
    EXPECT_EQ(BindingLabel(view, 1), "UNBOUND");
    EXPECT_EQ(BindingLabel(view, 2), "LEFTSHOULDER");
    view.device = 2;
    EXPECT_EQ(BindingLabel(view, 0), "UNBOUND");
    // Joystick buttons have no names, so the label is the number, and 40 is accepted although no
    // gamepad button goes that high.
    EXPECT_EQ(BindingLabel(view, 3), "BUTTON 40");
    LocalizationState.texts.clear();
}

TEST(OptionsText, LanguageNamesFromTheList)
{
    LocalizationState.languages = {{"en", "English", "Localization/En.ini"},
                                   {"de", "Deutsch", "Localization/De.ini"},
                                   {"fr", "", "Localization/Fr.ini"}};
    EXPECT_EQ(LanguageDisplayName("en"), "ENGLISH");
    // Spaces, tabs and letter case around a code are ignored in the search.
    EXPECT_EQ(LanguageDisplayName(" De\t"), "DEUTSCH");
    EXPECT_EQ(LanguageDisplayName("fr"), "FR") << "an empty name shows the code";
    EXPECT_EQ(LanguageDisplayName("it"), "IT");
    EXPECT_EQ(LanguageDisplayName(""), "ENGLISH") << "an empty code is English";
    LocalizationState.languages.clear();
}

} // namespace
