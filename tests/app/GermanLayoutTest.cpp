// Every screen and panel drawn in German from the shipped catalogs, on both canvas widths and
// with every set of controllers, measured in the picture: each text is found whole on the canvas,
// a panel's edges are read from its frame and its texts lie inside them, nothing is drawn outside
// a panel, the HUD's labels keep off the road and their bars, and list items stand in one column.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GermanScreens.h"
#include "app/ControllerHint.h"
#include "app/CreditsScreen.h"
#include "app/GameOverPanel.h"
#include "app/HelpScreen.h"
#include "app/PausePanel.h"
#include "app/TitleScreen.h"
#include "game/Road.h"
#include "game/Run.h"
#include "gfx/GameplayDraw.h"
#include "gfx/Text.h"
#include "persist/TextLookup.h"

namespace {

constexpr PackedColor RunPicture = MakePackedColor(70, 110, 70); // stands in for the run's picture

// The outer edges of a framed panel, right and bottom exclusive, and the panel inside its
// two-pixel frame.
struct MeasuredPanel {
    int left = 0, top = 0, right = 0, bottom = 0;
    int innerLeft() const { return left + 2; }
    int innerTop() const { return top + 2; }
    int innerRight() const { return right - 2; }
};

class GermanLayout : public GermanScreenTest {
protected:
    // A line of its own, found whole on the canvas.
    static FoundText ExpectLine(const PixelImage& shown, const std::string& text, float y, int scale,
                                PackedColor color, int fromX = 0)
    {
        FoundText found;
        EXPECT_TRUE(FindDrawnText(shown, text, y, scale, color, fromX, found));
        return found;
    }

    // The panel's frame read along the canvas's middle row and down the frame's left ring.
    static MeasuredPanel MeasurePanel(const PixelImage& shown)
    {
        MeasuredPanel panel;
        const int middle = shown.height / 2;
        while (panel.left < shown.width && shown.At(panel.left, middle) == RunPicture) {
            ++panel.left;
        }
        panel.right = shown.width;
        while (panel.right > panel.left && shown.At(panel.right - 1, middle) == RunPicture) {
            --panel.right;
        }
        const int ring = panel.left + 1;
        while (panel.top < shown.height && shown.At(ring, panel.top) == RunPicture) {
            ++panel.top;
        }
        panel.bottom = shown.height;
        while (panel.bottom > panel.top && shown.At(ring, panel.bottom - 1) == RunPicture) {
            --panel.bottom;
        }
        return panel;
    }

    // Nothing but the run's picture outside the panel's frame.
    static void ExpectNothingOutside(const PixelImage& shown, const MeasuredPanel& p)
    {
        const int inside = shown.Count(RunPicture, p.left, p.top, p.right - p.left, p.bottom - p.top);
        EXPECT_EQ(CountColor(shown, RunPicture) - inside,
                  shown.width * shown.height - (p.right - p.left) * (p.bottom - p.top))
            << "drawn outside the panel " << p.left << ".." << p.right << " x " << p.top << ".." << p.bottom;
    }

    // The text's ink lies inside the panel.
    static void ExpectInside(const FoundText& text, const MeasuredPanel& p, const std::string& what)
    {
        EXPECT_GE(text.inkLeft, p.innerLeft()) << what << " runs past the panel's left edge";
        EXPECT_LE(text.inkRight, p.innerRight()) << what << " runs past the panel's right edge";
    }

    // A menu list's rows from top, pitch apart, the first under the cursor: found in one column,
    // the cursor clear of its row; the rows found are returned.
    static std::vector<FoundText> ExpectMenuList(const PixelImage& shown, const std::vector<std::string>& rows,
                                                 float top, float pitch, int scale, PackedColor rowColor,
                                                 PackedColor selectedColor, float cursorOffsetY)
    {
        std::vector<FoundText> found;
        FoundText cursor;
        EXPECT_TRUE(FindDrawnText(shown, ">", top + cursorOffsetY, 3, selectedColor, 0, cursor));
        for (size_t i = 0; i < rows.size(); ++i) {
            const int from = i == 0 ? int(cursor.x) + MeasureText(">", 3) : 0;
            FoundText row;
            if (!FindDrawnText(shown, rows[i], top + pitch * float(i), scale, i == 0 ? selectedColor : rowColor, from,
                               row)) {
                ADD_FAILURE() << rows[i] << " not found";
                continue;
            }
            if (!found.empty()) {
                EXPECT_EQ(row.x, found[0].x) << "the rows stand in one column: " << rows[i];
            }
            found.push_back(row);
        }
        if (!found.empty()) {
            EXPECT_LT(cursor.inkRight, found[0].inkLeft) << "the cursor runs into its row";
        }
        return found;
    }
};

TEST_P(GermanLayout, TitleMenuFitsTheCanvas)
{
    constexpr PackedColor Item = MakePackedColor(185, 185, 185);
    constexpr PackedColor Selected = MakePackedColor(245, 245, 245);
    for (const bool withRun : {false, true}) {
        game.HasRunState = withRun;
        std::vector<std::string> items;
        if (withRun) {
            items.push_back(Tr("MainMenu.ContinueGame", ""));
        }
        for (const char* key : {"MainMenu.NewGame", "MainMenu.Options", "MainMenu.Help", "MainMenu.Credits",
                                "MainMenu.Quit"}) {
            items.push_back(Tr(key, ""));
        }
        const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawMainMenu(r, game); });
        // The list moves up for its sixth row.
        ExpectMenuList(shown, items, withRun ? 357.0f : 375.0f, 36.0f, 4, Item, Selected, 4.0f);
    }
}

TEST_P(GermanLayout, CreditsHeadingsFitTheCanvas)
{
    constexpr PackedColor Heading = MakePackedColor(245, 245, 245);
    game.creditsScroll = 400.0f; // the three headings stand at 360, 474 and 588
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawCredits(r, game); });
    const char* keys[] = {"Credits.ProgrammedBy", "Credits.GfxBy", "Credits.SfxMusicBy"};
    for (size_t i = 0; i < 3; ++i) {
        ExpectLine(shown, Tr(keys[i], ""), 360.0f + 114.0f * float(i), 4, Heading);
    }
}

TEST_P(GermanLayout, HelpScreenFitsTheCanvasAndItsItemNamesStayApart)
{
    constexpr PackedColor Title = MakePackedColor(240, 240, 240);
    constexpr PackedColor Body = MakePackedColor(220, 220, 220);
    constexpr PackedColor Label = MakePackedColor(185, 185, 185);
    constexpr PackedColor Hint = MakePackedColor(225, 225, 225);
    for (const bool fromPause : {false, true}) {
        game.helpReturnState = fromPause ? ScreenPaused : ScreenMainMenu;
        const char* word = fromPause ? "Controller.Hint.PauseMenu" : "Controller.Hint.MainMenu";
        const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawHelpScreen(r, game, devices); });
        ExpectLine(shown, Tr("Help.Title", ""), 42, 6, Title);
        ExpectLine(shown, Tr("Help.Intro", ""), 124, 3, Body);
        ExpectLine(shown, Tr("Help.Items.Title", ""), 192, 4, Body);
        ExpectLine(shown, Tr("Help.Tip.Bombs", ""), 348, 3, Body);
        ExpectLine(shown, Tr("Help.Tip.FirstAid", ""), 416, 3, Body);
        ExpectLine(shown, Tr(fromPause ? "Help.Hint.BackToPauseMenu" : "Help.Hint.BackToMainMenu", ""), 470, 2, Hint);
        const std::string controller = Controller(word, word);
        if (!controller.empty()) {
            ExpectLine(shown, controller, 498, 2, Hint);
        }

        // The item names, left to right: each one's ink begins after the one before has ended.
        int previousEnd = 0;
        int previousInkRight = -1;
        for (const char* key : {"Help.Item.FirstAid", "Help.Item.Bomb", "Help.Item.Invincibility",
                                "Help.Item.DualWeapon"}) {
            const std::string name = Tr(key, "");
            const FoundText found = ExpectLine(shown, name, 280, 2, Label, previousEnd);
            EXPECT_GT(found.inkLeft, previousInkRight) << name << " runs into the name before it";
            previousEnd = int(found.x) + MeasureText(name, 2);
            previousInkRight = found.inkRight;
        }
    }
}

TEST_P(GermanLayout, PausePanelHoldsItsTexts)
{
    constexpr PackedColor Bright = MakePackedColor(245, 245, 245);
    constexpr PackedColor Entry = MakePackedColor(180, 180, 180);
    constexpr PackedColor Hint = MakePackedColor(225, 225, 225);
    const std::vector<std::string> entries = {Tr("Pause.Menu.Resume", ""), Tr("Pause.Menu.Options", ""),
                                              Tr("Pause.Menu.Help", ""), Tr("Pause.Menu.MainMenu", "")};
    const std::string controller = Controller("Controller.Hint.Select", "Controller.Hint.Resume");
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawPausePanel(r, game, devices); }, RunPicture);
    const MeasuredPanel panel = MeasurePanel(shown);
    ExpectNothingOutside(shown, panel);

    // The content fills the panel: the title stands 26 px below its top, the rest below the title.
    const float titleY = float(panel.innerTop()) + 26.0f;
    ExpectInside(ExpectLine(shown, Tr("Pause.Title", ""), titleY, 6, Bright), panel, "the title");
    for (const FoundText& entry : ExpectMenuList(shown, entries, titleY + 102.0f, 48.0f, 4, Entry, Bright, 4.0f)) {
        ExpectInside(entry, panel, "an entry");
    }
    ExpectInside(ExpectLine(shown, Tr("Pause.Hint.Primary", ""), titleY + 318.0f, 2, Hint), panel, "the hint");
    if (!controller.empty()) {
        ExpectInside(ExpectLine(shown, controller, titleY + 344.0f, 2, Hint), panel, "the controller line");
    }
}

TEST_P(GermanLayout, GameOverPanelHoldsItsTexts)
{
    constexpr PackedColor Title = MakePackedColor(255, 120, 120);
    constexpr PackedColor Hint = MakePackedColor(235, 235, 235);
    constexpr PackedColor ControllerHint = MakePackedColor(225, 225, 225);
    const std::string controller = Controller("Controller.Hint.MainMenu", "Controller.Hint.MainMenu");
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawGameOverPanel(r, game, devices); }, RunPicture);
    const MeasuredPanel panel = MeasurePanel(shown);
    ExpectNothingOutside(shown, panel);

    const float titleY = float(panel.innerTop()) + 34.0f;
    ExpectInside(ExpectLine(shown, Tr("GameOver.Title", ""), titleY, 6, Title), panel, "the title");
    ExpectInside(ExpectLine(shown, Tr("GameOver.Hint.BackToMainMenu", ""), titleY + 100.0f, 2, Hint), panel,
                 "the hint");
    if (!controller.empty()) {
        ExpectInside(ExpectLine(shown, controller, titleY + 130.0f, 2, ControllerHint), panel, "the controller line");
    }
}

TEST_P(GermanLayout, HudLabelsStayBesideTheRoadAndTheBannerOnIt)
{
    constexpr PackedColor Ink = MakePackedColor(235, 235, 235);
    constexpr PackedColor Ready = MakePackedColor(30, 180, 255);
    StartNewRun(game);
    game.screenState = ScreenPlaying;
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawGameplay(r, game); });
    const int roadLeft = int(RoadLeft());
    const int roadRight = int(RoadRight());

    // The left column, left of the road.
    for (const auto& [key, y] : {std::pair{"Hud.Stage", 18.0f}, {"Hud.Score", 92.0f}, {"Hud.HighScore", 160.0f}}) {
        const FoundText label = ExpectLine(shown, Tr(key, ""), y, 3, Ink);
        EXPECT_LE(label.inkRight, roadLeft) << key << " runs onto the road";
    }

    // The right block: each label right of the road and ended before its bar begins.
    struct BarRow {
        const char* key;
        float y;
        PackedColor back;
        PackedColor fill;
    };
    for (const BarRow& row : {BarRow{"Hud.Health", 28.0f, MakePackedColor(28, 70, 40), MakePackedColor(95, 230, 130)},
                              BarRow{"Hud.Ammo", 62.0f, MakePackedColor(60, 60, 25), MakePackedColor(240, 220, 80)}}) {
        const FoundText label = ExpectLine(shown, Tr(row.key, ""), row.y, 3, Ink, roadRight);
        EXPECT_GE(label.inkLeft, roadRight) << row.key << " runs onto the road";
        const int barRow = int(row.y) + 7; // the bar's first row lies 6 px below the label's top
        int barLeft = label.inkRight;
        while (barLeft < shown.width && shown.At(barLeft, barRow) != row.back && shown.At(barLeft, barRow) != row.fill) {
            ++barLeft;
        }
        EXPECT_LT(barLeft, shown.width) << "no bar beside " << row.key;
        EXPECT_LT(label.inkRight, barLeft) << row.key << " runs into its bar";
    }

    const FoundText ready = ExpectLine(shown, Tr("Gameplay.Ready", ""), 340, 5, Ready, roadLeft);
    EXPECT_GE(ready.inkLeft, roadLeft);
    EXPECT_LE(ready.inkRight, roadRight);
}

INSTANTIATE_TEST_SUITE_P(Cases, GermanLayout, testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
