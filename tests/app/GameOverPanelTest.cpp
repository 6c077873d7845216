// The game-over panel over the run's last picture.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "app/GameOverPanel.h"

namespace {

constexpr PackedColor RunPicture = MakePackedColor(70, 110, 70); // stands in for the run's picture
// Frame and Fill are translucent, so what appears on screen is their blend with RunPicture, which
// the panel check therefore needs as well.
constexpr PackedColor Frame = MakePackedColor(78, 78, 78, 180);
constexpr PackedColor Fill = MakePackedColor(0, 0, 0, 175);
constexpr PackedColor TitleRed = MakePackedColor(255, 120, 120);
constexpr PackedColor Hint = MakePackedColor(235, 235, 235);
constexpr PackedColor ControllerHint = MakePackedColor(225, 225, 225);

// One table row: canvas width and plugged controllers in, expected panel rectangle out. The panel
// is centred, so at W 1280 with PW 564 x is (1280 - 564) / 2 = 358, and PH 180 on the 720 px high
// canvas gives y 270.
struct GameOverCase {
    const char* name;
    int width;
    Controllers controllers;
    float x, y, w, h; // the panel
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const GameOverCase& c, std::ostream* out) { *out << c.name; }

// English without a controller: the hint (420 px) is the widest, PW 564, PH 180. A controller line
// makes PH 210; the gamepad's (280 px) keeps the width, the joystick's line (476 px) widens the panel to 620, both controllers' line
// (798 px) to 942, held to 880 at W 960.
const GameOverCase GameOverCases[] = {
    {"W1280", 1280, Controllers::None, 358, 270, 564, 180},
    {"W1280Gamepad", 1280, Controllers::Gamepad, 358, 255, 564, 210},
    {"W1280Joystick", 1280, Controllers::Joystick, 330, 255, 620, 210},
    {"W1280BothControllers", 1280, Controllers::Both, 169, 255, 942, 210},
    {"W960", 960, Controllers::None, 198, 270, 564, 180},
    {"W960BothControllersHeldToTheCanvas", 960, Controllers::Both, 40, 255, 880, 210},
};

// ScreenTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class GameOverPanelLayout : public ScreenTest, public testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverPanelLayout, PanelAndTextsWhereTheyBelong)
{
    const GameOverCase c = GetParam();
    Open(c.width);
    Plug(c.controllers);
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawGameOverPanel(r, game, devices); }, RunPicture);

    EXPECT_TRUE(FramedPanelAt(shown, RunPicture, c.x, c.y, c.w, c.h, Frame, Fill));
    const float pc = c.x + c.w / 2.0f;
    const float titleY = c.y + 34.0f;
    EXPECT_TRUE(TextDrawn(shown, Centered("GAME OVER", pc, titleY, 6, TitleRed)));
    EXPECT_TRUE(TextDrawn(shown, Centered("ENTER OR ESC BACK TO MAIN MENU", pc, titleY + 100, 2, Hint)));
    std::string controllerLine;
    if (c.controllers == Controllers::Gamepad) {
        controllerLine = "PAD A OR B MAIN MENU";
    } else if (c.controllers == Controllers::Joystick) {
        controllerLine = "JOY BUTTON 0 OR BUTTON 3 MAIN MENU";
    } else if (c.controllers == Controllers::Both) {
        controllerLine = "PAD A OR B MAIN MENU   JOY BUTTON 0 OR BUTTON 3 MAIN MENU";
    }
    if (controllerLine.empty()) {
        // The controller line's colour differs from the hint's (225 against 235), so a count of
        // zero shows that no such line was drawn, even though the hint is there.
        EXPECT_EQ(CountColor(shown, ControllerHint), 0);
    } else {
        EXPECT_TRUE(TextDrawn(shown, Centered(controllerLine, pc, titleY + 130, 2, ControllerHint)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GameOverPanelLayout, testing::ValuesIn(GameOverCases),
                         [](const testing::TestParamInfo<GameOverCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, GameOverInAnotherLanguage)
{
    // Here the title sets the width instead of the hint, which shows that the panel follows the
    // widest translated text. Centred, the 648 px panel starts at (1280 - 648) / 2 = 316.
    Open(1280);
    LocalizationState.texts["GameOver.Title"] = "SPIEL VORBEI";             // 12 x 42 = 504 px
    LocalizationState.texts["GameOver.Hint.BackToMainMenu"] = "ZURÜCK";  // narrower than the title
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawGameOverPanel(r, game, devices); }, RunPicture);
    // PW = 504 + 144 = 648.
    EXPECT_TRUE(FramedPanelAt(shown, RunPicture, 316, 270, 648, 180, Frame, Fill));
    EXPECT_TRUE(TextDrawn(shown, Centered("SPIEL VORBEI", 640, 304, 6, TitleRed)));
    EXPECT_TRUE(TextDrawn(shown, Centered("ZURÜCK", 640, 404, 2, Hint)));
}

} // namespace
