// The title screen as drawn: product name, version and the menu with its cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "app/TitleScreen.h"

namespace {

// Draws the main menu through DrawMainMenu and compares the pixels with text painted at fixed
// positions. Each table row sets the window width, the run state and the selection, then builds a
// full expected picture from the same colours and compares it with the drawn one. Two further
// tests at width 1280 check the right edge shared by the second word and the version, and the
// layout under translated menu texts. The five colours differ from each other, so a pixel's colour
// tells which element it belongs to.
constexpr PackedColor FirstWord = MakePackedColor(55, 130, 255);
constexpr PackedColor SecondWord = MakePackedColor(245, 160, 50);
constexpr PackedColor Version = MakePackedColor(145, 145, 145);
constexpr PackedColor Selected = MakePackedColor(245, 245, 245);
constexpr PackedColor Other = MakePackedColor(185, 185, 185);

struct TitleCase {
    const char* name;
    int width;
    bool runToContinue;
    uint32_t selection;
    // Row expected to carry the cursor. It equals selection unless that runs past the end: with
    // five rows, selection 9 shows on row 4.
    uint32_t shownRow;
    float wordsX;   // first word; the second starts 302 further right
    float firstWordY;
    float versionX;
    // Left edge shared by the rows, set by centring the widest one: NEW GAME is 8 x 28 = 224 px,
    // so 640 - 112 = 528; CONTINUE GAME is 364 px, so 640 - 182 = 458.
    float itemsX;
    // A sixth row lifts the layout by half the 36 px row step: 375 becomes 357, and the first word
    // goes from 125 to 107.
    float firstItemY;
};

// Five items: t = 61; six: t = 43. The words and the version sit at cx - 362, cx - 60 and where
// the version's last lit column meets the second word's.
const TitleCase TitleCases[] = {
    {"W1280FiveItems", 1280, false, 0, 0, 278, 125, 797, 528, 375},
    {"W1280SixItems", 1280, true, 0, 0, 278, 107, 797, 458, 357},
    {"W1280SixItemsOnQuit", 1280, true, 5, 5, 278, 107, 797, 458, 357},
    {"W1280RowPastTheEndShowsTheLast", 1280, false, 9, 4, 278, 125, 797, 528, 375},
    {"W960FiveItems", 960, false, 2, 2, 118, 125, 637, 368, 375},
    {"W960SixItems", 960, true, 1, 1, 118, 107, 637, 298, 357},
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class TitleScreenLayout : public ScreenTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleScreenLayout, EveryTextWhereItBelongsAndNothingElse)
{
    const TitleCase c = GetParam();
    Open(c.width);
    game.HasRunState = c.runToContinue;
    game.mainMenuSelection = c.selection;
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawMainMenu(r, game); });

    std::vector<std::string> items = {"NEW GAME", "OPTIONS", "HELP", "CREDITS", "QUIT"};
    if (c.runToContinue) {
        // The extra row goes in front, so NEW GAME moves from row 0 to row 1 and QUIT from 4 to 5.
        items.insert(items.begin(), "CONTINUE GAME");
    }
    PixelImage expected = Blank();
    PaintText(expected, {"VELMORA", c.wordsX, c.firstWordY, 10, FirstWord});
    PaintText(expected, {"QUELL", c.wordsX + 302, c.firstWordY + 112, 10, SecondWord});
    PaintText(expected, {"v0.1.0", c.versionX, c.firstWordY + 198, 3, Version});
    for (size_t row = 0; row < items.size(); ++row) {
        const float y = c.firstItemY + 36.0f * float(row);
        const bool selected = row == c.shownRow;
        PaintText(expected, {items[row], c.itemsX, y, 4, selected ? Selected : Other});
        if (selected) {
            // The cursor is drawn at size 3 beside size 4 text, one 28 px character cell to the
            // left and 4 px lower.
            PaintText(expected, {">", c.itemsX - 28, y + 4, 3, Selected});
        }
    }
    EXPECT_TRUE(SamePicture(shown, expected));
}

INSTANTIATE_TEST_SUITE_P(Table, TitleScreenLayout, testing::ValuesIn(TitleCases),
                         [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, TitleVersionEndsWhereTheSecondWordEnds)
{
    Open(1280);
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawMainMenu(r, game); });
    // Gives the last column holding exactly this colour, or -1 when the colour was not drawn,
    // which fails the comparisons below.
    const auto rightmost = [&](PackedColor color) {
        int last = -1;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                if (shown.At(x, y) == color) {
                    last = std::max(last, x);
                }
            }
        }
        return last;
    };
    // The last L's cell starts at 580 + 4 x 70 = 860 and the version's last 0 at 797 + 5 x 21 =
    // 902; their lit parts both end at 919.
    EXPECT_EQ(rightmost(SecondWord), 919);
    EXPECT_EQ(rightmost(Version), 919);
}

TEST_F(ScreenTest, TitleMenuFollowsTheLanguageButNotTheNameOrVersion)
{
    Open(1280);
    LocalizationState.texts["MainMenu.NewGame"] = "NEUES SPIEL";
    LocalizationState.texts["MainMenu.Options"] = "EINSTELLUNGEN";
    LocalizationState.texts["MainMenu.Quit"] = "BEENDEN";
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawMainMenu(r, game); });
    // EINSTELLUNGEN is the widest at 13 x 28 = 364 px, so the block starts at 640 - 182.
    EXPECT_TRUE(TextDrawn(shown, {"NEUES SPIEL", 458, 375, 4, Selected}));
    EXPECT_TRUE(TextDrawn(shown, {">", 430, 379, 3, Selected}));
    EXPECT_TRUE(TextDrawn(shown, {"EINSTELLUNGEN", 458, 411, 4, Other}));
    EXPECT_TRUE(TextDrawn(shown, {"HELP", 458, 447, 4, Other}));
    // Row 4, at 375 + 4 x 36 = 519.
    EXPECT_TRUE(TextDrawn(shown, {"BEENDEN", 458, 519, 4, Other}));
    EXPECT_TRUE(TextDrawn(shown, {"VELMORA", 278, 125, 10, FirstWord}));
    EXPECT_TRUE(TextDrawn(shown, {"QUELL", 580, 237, 10, SecondWord}));
    EXPECT_TRUE(TextDrawn(shown, {"v0.1.0", 797, 323, 3, Version}));
}

} // namespace
