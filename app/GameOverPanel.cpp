/*
 * Draws the game-over panel by measuring its translated lines first, sizing a centred frame around
 * them, and then placing the text at fixed offsets from the panel's top. The controller line is
 * optional and affects both width and height, so it is settled before the layout begins.
 */
#include "app/GameOverPanel.h"

#include <algorithm>
#include <string>

#include "app/ControllerHint.h"
#include "app/Panel.h"
#include "app/ScreenText.h"
#include "gfx/Text.h"

namespace {

constexpr PackedColor PanelFill = MakePackedColor(0, 0, 0, 175);
constexpr PackedColor TitleColor = MakePackedColor(255, 120, 120, 255);
constexpr PackedColor HintColor = MakePackedColor(235, 235, 235, 255);
constexpr PackedColor ControllerHintColor = MakePackedColor(225, 225, 225, 255);

constexpr ScreenText Title = {"GameOver.Title", "GAME OVER"};
constexpr ScreenText Hint = {"GameOver.Hint.BackToMainMenu", "ENTER OR ESC BACK TO MAIN MENU"};
constexpr ScreenText MainMenuWord = {"Controller.Hint.MainMenu", "MAIN MENU"};

constexpr int TitleScale = 6;
constexpr int HintScale = 2;

constexpr float MinPanelWidth = 440.0f;
constexpr float PanelPaddingX = 144.0f;
constexpr float ContentBaseHeight = 100.0f;
constexpr float HintsHeightWithController = 46.0f;
constexpr float HintHeight = 16.0f;
constexpr float PanelPaddingY = 64.0f;
constexpr float TitleTopMargin = 34.0f;
constexpr float HintOffsetY = 100.0f;
constexpr float ControllerHintOffsetY = 130.0f;

} // namespace

void DrawGameOverPanel(SDL_Renderer* renderer, const Game& game, const InputDevices& devices)
{
    const std::string& title = Tr(Title);
    const std::string& hint = Tr(Hint);
    const std::string& mainMenu = Tr(MainMenuWord);
    const std::string controllerLine = ControllerHintText(game, devices, mainMenu, mainMenu);
    const bool hasControllerLine = !controllerLine.empty();

    // Each line is measured at the scale it is drawn with, because the small hint can be wider
    // than the large title.
    float content = std::max(float(MeasureText(title, TitleScale)), float(MeasureText(hint, HintScale)));
    if (hasControllerLine) {
        content = std::max(content, float(MeasureText(controllerLine, HintScale)));
    }
    const float panelWidth = FittedPanelWidth(content, MinPanelWidth, PanelPaddingX);
    // Without the controller line the content is 100 + 16 = 116 high and the panel 180; with it
    // they are 146 and 210. The extra 30 matches the step between the two hint offsets (100 and
    // 130), so the space below the last line stays the same. Change these constants together.
    const float contentHeight = ContentBaseHeight + (hasControllerLine ? HintsHeightWithController : HintHeight);
    const PanelRect panel = CenteredPanel(panelWidth, contentHeight + PanelPaddingY);
    const float pc = panel.centerX();

    DrawFramedPanel(renderer, panel, PanelFill);
    const float titleY = panel.y + TitleTopMargin;
    DrawTextCentered(renderer, title, pc, titleY, TitleScale, TitleColor);
    DrawTextCentered(renderer, hint, pc, titleY + HintOffsetY, HintScale, HintColor);
    if (hasControllerLine) {
        DrawTextCentered(renderer, controllerLine, pc, titleY + ControllerHintOffsetY, HintScale, ControllerHintColor);
    }
}
