// Every screen and panel drawn in German from the shipped catalogs, on both canvas widths and
// with every set of controllers: no text runs past its panel or the canvas. Positions follow the
// screens' layout rules; widths come from MeasureText, as the drawing code takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
#include "persist/Localization.h"
#include "persist/TextLookup.h"
#include "support/TextFit.h"

namespace {

constexpr PackedColor RunPicture = MakePackedColor(70, 110, 70); // stands in for the run's picture

class GermanLayout : public GermanScreenTest {
protected:
    // Nothing but the run's picture outside the panel and its two-pixel frame.
    void ExpectNothingDrawnOutside(const PixelImage& image, float x, float y, float w, float h) const
    {
        const int left = int(std::floor(x - 2.0f));
        const int right = int(std::ceil(x + w + 2.0f));
        const int top = int(std::floor(y - 2.0f));
        const int bottom = int(std::ceil(y + h + 2.0f));
        const int width = image.width;
        const int height = image.height;
        EXPECT_EQ(image.Count(RunPicture, 0, 0, left, height), left * height) << "left of the panel";
        EXPECT_EQ(image.Count(RunPicture, right, 0, width - right, height), (width - right) * height)
            << "right of the panel";
        EXPECT_EQ(image.Count(RunPicture, 0, 0, width, top), width * top) << "above the panel";
        EXPECT_EQ(image.Count(RunPicture, 0, bottom, width, height - bottom), width * (height - bottom))
            << "below the panel";
    }
};

TEST_P(GermanLayout, TitleMenuFitsTheCanvas)
{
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
        int32_t widest = 0;
        for (const std::string& item : items) {
            widest = std::max(widest, MeasureText(item, 4));
        }
        const float left = cx - float(widest) / 2.0f;
        EXPECT_TRUE(TextFitsFrom("title menu cursor", ">", left - 28.0f, 3, 0.0f, W));
        for (const std::string& item : items) {
            EXPECT_TRUE(TextFitsFrom("title menu", item, left, 4, 0.0f, W));
        }
        Draw([&](SDL_Renderer* r) { DrawMainMenu(r, game); });
    }
}

TEST_P(GermanLayout, CreditsHeadingsFitTheCanvas)
{
    for (const char* key : {"Credits.ProgrammedBy", "Credits.GfxBy", "Credits.SfxMusicBy"}) {
        EXPECT_TRUE(TextFitsCentered("credits", Tr(key, ""), cx, 4, 0.0f, W));
    }
    game.creditsScroll = 400.0f;
    Draw([&](SDL_Renderer* r) { DrawCredits(r, game); });
}

TEST_P(GermanLayout, HelpScreenFitsTheCanvasAndItsItemNamesStayApart)
{
    for (const bool fromPause : {false, true}) {
        game.helpReturnState = fromPause ? ScreenPaused : ScreenMainMenu;
        const char* word = fromPause ? "Controller.Hint.PauseMenu" : "Controller.Hint.MainMenu";
        const char* hint = fromPause ? "Help.Hint.BackToPauseMenu" : "Help.Hint.BackToMainMenu";
        EXPECT_TRUE(TextFitsCentered("help title", Tr("Help.Title", ""), cx, 6, 0.0f, W));
        EXPECT_TRUE(TextFitsCentered("help intro", Tr("Help.Intro", ""), cx, 3, 0.0f, W));
        EXPECT_TRUE(TextFitsCentered("help items heading", Tr("Help.Items.Title", ""), cx, 4, 0.0f, W));
        EXPECT_TRUE(TextFitsCentered("help tip", Tr("Help.Tip.Bombs", ""), cx, 3, 0.0f, W));
        EXPECT_TRUE(TextFitsCentered("help tip", Tr("Help.Tip.FirstAid", ""), cx, 3, 0.0f, W));
        EXPECT_TRUE(TextFitsCentered("help hint", Tr(hint, ""), cx, 2, 0.0f, W));
        EXPECT_TRUE(TextFitsCentered("help controller line", Controller(word, word), cx, 2, 0.0f, W));

        // The item row: spaced as tight as the names allow, narrower only on a narrow canvas.
        const std::array<std::string, 4> names = {Tr("Help.Item.FirstAid", ""), Tr("Help.Item.Bomb", ""),
                                                  Tr("Help.Item.Invincibility", ""), Tr("Help.Item.DualWeapon", "")};
        std::array<float, 4> widths{};
        for (size_t i = 0; i < names.size(); ++i) {
            widths[i] = float(MeasureText(names[i], 2));
        }
        float needed = 32.0f;
        for (size_t i = 0; i + 1 < names.size(); ++i) {
            needed = std::max(needed, (widths[i] + widths[i + 1]) / 2.0f + 20.0f);
        }
        const float widest = *std::max_element(widths.begin(), widths.end());
        const float available = std::max(32.0f, (W - 2.0f * (std::max(12.0f, widest / 2.0f) + 20.0f)) / 3.0f);
        const float spacing = std::min(available, needed);
        float previousRight = 0.0f;
        for (size_t i = 0; i < names.size(); ++i) {
            const TextSpan span = TextSpanCentered(names[i], cx - 1.5f * spacing + float(i) * spacing, 2);
            EXPECT_TRUE(SpanFits("help item", names[i], span, previousRight, W));
            previousRight = span.right;
        }
        Draw([&](SDL_Renderer* r) { DrawHelpScreen(r, game, devices); });
    }
}

TEST_P(GermanLayout, PausePanelHoldsItsTexts)
{
    const std::string title = Tr("Pause.Title", "");
    const std::string hint = Tr("Pause.Hint.Primary", "");
    const std::string controller = Controller("Controller.Hint.Select", "Controller.Hint.Resume");
    const std::array<std::string, 4> entries = {Tr("Pause.Menu.Resume", ""), Tr("Pause.Menu.Options", ""),
                                                Tr("Pause.Menu.Help", ""), Tr("Pause.Menu.MainMenu", "")};
    float widest = 0.0f;
    for (const std::string& entry : entries) {
        widest = std::max(widest, float(MeasureText(entry, 4)));
    }
    float content = std::max({float(MeasureText(">", 3)) + 12.0f + widest, float(MeasureText(title, 6)),
                              float(MeasureText(hint, 2))});
    if (!controller.empty()) {
        content = std::max(content, float(MeasureText(controller, 2)));
    }
    const float pw = std::min(W - 80.0f, std::max(420.0f, content + 136.0f));
    const float px = (W - pw) / 2.0f;
    const float pc = px + pw / 2.0f;
    const float ch = 318.0f + (controller.empty() ? 16.0f : 2.0f * 16.0f + 26.0f);
    const float ph = std::clamp(ch + 48.0f, 250.0f, 640.0f);

    EXPECT_TRUE(TextFitsCentered("pause title", title, pc, 6, px, px + pw));
    const float entryX = pc - widest / 2.0f;
    EXPECT_TRUE(TextFitsFrom("pause cursor", ">", entryX - 27.0f, 3, px, px + pw));
    for (const std::string& entry : entries) {
        EXPECT_TRUE(TextFitsFrom("pause entry", entry, entryX, 4, px, px + pw));
    }
    EXPECT_TRUE(TextFitsCentered("pause hint", hint, pc, 2, px, px + pw));
    EXPECT_TRUE(TextFitsCentered("pause controller line", controller, pc, 2, px, px + pw));

    for (uint32_t selection = 0; selection < 4; ++selection) {
        game.pauseMenuSelection = selection;
        const PixelImage image = Draw([&](SDL_Renderer* r) { DrawPausePanel(r, game, devices); }, RunPicture);
        ExpectNothingDrawnOutside(image, px, (720.0f - ph) / 2.0f, pw, ph);
    }
}

TEST_P(GermanLayout, GameOverPanelHoldsItsTexts)
{
    const std::string title = Tr("GameOver.Title", "");
    const std::string hint = Tr("GameOver.Hint.BackToMainMenu", "");
    const std::string controller = Controller("Controller.Hint.MainMenu", "Controller.Hint.MainMenu");
    float content = std::max(float(MeasureText(title, 6)), float(MeasureText(hint, 2)));
    if (!controller.empty()) {
        content = std::max(content, float(MeasureText(controller, 2)));
    }
    const float pw = std::min(W - 80.0f, std::max(440.0f, content + 144.0f));
    const float px = (W - pw) / 2.0f;
    const float pc = px + pw / 2.0f;
    const float ph = 100.0f + (controller.empty() ? 16.0f : 46.0f) + 64.0f;

    EXPECT_TRUE(TextFitsCentered("game-over title", title, pc, 6, px, px + pw));
    EXPECT_TRUE(TextFitsCentered("game-over hint", hint, pc, 2, px, px + pw));
    EXPECT_TRUE(TextFitsCentered("game-over controller line", controller, pc, 2, px, px + pw));

    const PixelImage image = Draw([&](SDL_Renderer* r) { DrawGameOverPanel(r, game, devices); }, RunPicture);
    ExpectNothingDrawnOutside(image, px, (720.0f - ph) / 2.0f, pw, ph);
}

TEST_P(GermanLayout, HudLabelsStayBesideTheRoadAndTheBannerOnIt)
{
    // The left column starts 24 px in; the right block ends 24 px from the edge, labels before bars.
    for (const char* key : {"Hud.Stage", "Hud.Score", "Hud.HighScore"}) {
        EXPECT_TRUE(TextFitsFrom("HUD left column", Tr(key, ""), 24.0f, 3, 0.0f, RoadLeft()));
    }
    const std::string health = Tr("Hud.Health", "");
    const std::string ammo = Tr("Hud.Ammo", "");
    const float labelWidth = float(std::max(MeasureText(health, 3), MeasureText(ammo, 3)) + 12);
    const float x0 = W - 24.0f - (labelWidth + 110.0f);
    EXPECT_TRUE(TextFitsFrom("HUD health label", health, x0, 3, RoadRight(), x0 + labelWidth));
    EXPECT_TRUE(TextFitsFrom("HUD ammo label", ammo, x0, 3, RoadRight(), x0 + labelWidth));

    EXPECT_TRUE(TextFitsCentered("READY banner", Tr("Gameplay.Ready", ""), (RoadLeft() + RoadRight()) * 0.5f, 5,
                                 RoadLeft(), RoadRight()));

    StartNewRun(game);
    game.screenState = ScreenPlaying;
    Draw([&](SDL_Renderer* r) { DrawGameplay(r, game); });
}

INSTANTIATE_TEST_SUITE_P(Cases, GermanLayout, testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
