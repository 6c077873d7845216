// The pause panel over the frozen run: its size from the texts, the entries and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "app/PausePanel.h"

namespace {

constexpr PackedColor RunPicture = MakePackedColor(70, 110, 70); // stands in for the run's picture
constexpr PackedColor Frame = MakePackedColor(78, 78, 78, 180);
constexpr PackedColor Fill = MakePackedColor(0, 0, 0, 120);
constexpr PackedColor Bright = MakePackedColor(245, 245, 245);
constexpr PackedColor Entry = MakePackedColor(180, 180, 180);
constexpr PackedColor Hint = MakePackedColor(225, 225, 225);

struct PauseCase {
    const char* name;
    int width;
    Controllers controllers;
    uint32_t selection;
    bool germanEntries;
    float x, y, w, h; // the panel
    float titleY;
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

// English without a controller: the hint (350 px) is the widest text, PW 486, PH 382. A controller
// line adds 42 px of height. Both controllers' line is 826 px wide, so at W 960 the panel is
// held to W - 80. The German MAIN MENU entry (20 x 28 px) makes the cursor block 593 px, the
// panel 729 px wide and its left edge a half pixel.
const PauseCase PauseCases[] = {
    {"W1280Resume", 1280, Controllers::None, 0, false, 397, 169, 486, 382, 195},
    {"W1280MainMenu", 1280, Controllers::None, 3, false, 397, 169, 486, 382, 195},
    {"W1280RowPastTheEndHasNoCursor", 1280, Controllers::None, 7, false, 397, 169, 486, 382, 195},
    {"W1280Gamepad", 1280, Controllers::Gamepad, 1, false, 397, 148, 486, 424, 174},
    {"W1280BothControllers", 1280, Controllers::Both, 2, false, 159, 148, 962, 424, 174},
    {"W960Resume", 960, Controllers::None, 0, false, 237, 169, 486, 382, 195},
    {"W960BothControllersHeldToTheCanvas", 960, Controllers::Both, 0, false, 40, 148, 880, 424, 174},
    {"W1280GermanEntries", 1280, Controllers::None, 3, true, 275.5f, 169, 729, 382, 195},
};

const char* EntryKeys[] = {"Pause.Menu.Resume", "Pause.Menu.Options", "Pause.Menu.Help", "Pause.Menu.MainMenu"};
const char* EnglishEntries[] = {"RESUME", "OPTIONS", "HELP", "MAIN MENU"};
const char* GermanEntries[] = {"FORTSETZEN", "OPTIONEN", "HILFE", "ZURÜCK ZUM HAUPTMENÜ"};

class PausePanelLayout : public ScreenTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PausePanelLayout, PanelTextsAndCursorWhereTheyBelong)
{
    const PauseCase c = GetParam();
    Open(c.width);
    Plug(c.controllers);
    game.pauseMenuSelection = c.selection;
    const char** entries = c.germanEntries ? GermanEntries : EnglishEntries;
    if (c.germanEntries) {
        for (int i = 0; i < 4; ++i) {
            LocalizationState.texts[EntryKeys[i]] = entries[i];
        }
    }
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawPausePanel(r, game, devices); }, RunPicture);

    EXPECT_TRUE(FramedPanelAt(shown, RunPicture, c.x, c.y, c.w, c.h, Frame, Fill));
    const float pc = c.x + c.w / 2.0f;
    EXPECT_TRUE(TextDrawn(shown, Centered("PAUSED", pc, c.titleY, 6, Bright)));
    int widest = 0;
    for (int i = 0; i < 4; ++i) {
        widest = std::max(widest, MeasureText(entries[i], 4));
    }
    const float left = pc - float(widest) / 2.0f;
    for (uint32_t i = 0; i < 4; ++i) {
        const float y = c.titleY + 102.0f + 48.0f * float(i);
        const bool selected = i == c.selection;
        EXPECT_TRUE(TextDrawn(shown, {entries[i], left, y, 4, selected ? Bright : Entry}));
        // The cursor's cell: lit in the bright colour on the selected row only.
        const ExpectedText cursor{">", left - 27.0f, y + 4.0f, 3, Bright};
        if (selected) {
            EXPECT_TRUE(TextDrawn(shown, cursor));
        } else {
            EXPECT_EQ(shown.Count(Bright, int(cursor.x), int(cursor.y), 21, 24), 0) << "cursor on row " << i;
        }
    }
    EXPECT_TRUE(TextDrawn(shown, Centered("ENTER SELECT   ESC RESUME", pc, c.titleY + 318, 2, Hint)));
    std::string controllerLine;
    if (c.controllers == Controllers::Gamepad) {
        controllerLine = "PAD A SELECT B RESUME";
    } else if (c.controllers == Controllers::Both) {
        controllerLine = "PAD A SELECT B RESUME   JOY BUTTON 0 SELECT BUTTON 3 RESUME";
    }
    if (!controllerLine.empty()) {
        EXPECT_TRUE(TextDrawn(shown, Centered(controllerLine, pc, c.titleY + 344, 2, Hint)));
    }
    // Nothing of the hint colour outside the hint lines.
    const int hintPixels = shown.Count(Hint, 0, int(c.titleY + 318), shown.width, controllerLine.empty() ? 16 : 42);
    EXPECT_EQ(CountColor(shown, Hint), hintPixels);
}

INSTANTIATE_TEST_SUITE_P(Table, PausePanelLayout, testing::ValuesIn(PauseCases),
                         [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, PauseTextTooWideForTheCanvasRunsPastThePanel)
{
    Open(1280);
    const std::string wide(90, 'W'); // 1260 px at scale 2
    LocalizationState.texts["Pause.Hint.Primary"] = wide;
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawPausePanel(r, game, devices); }, RunPicture);
    EXPECT_TRUE(FramedPanelAt(shown, RunPicture, 40, 169, 1200, 382, Frame, Fill));
    EXPECT_TRUE(TextDrawn(shown, Centered(wide, 640, 513, 2, Hint)));
    EXPECT_GT(shown.Count(Hint, 0, 513, 38, 16), 0) << "the hint is not cut at the panel's edge";
}

} // namespace
