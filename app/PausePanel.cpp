/*
 * Lays out and draws the pause panel in one pass, measuring first and drawing second. The texts
 * are fetched and measured to find the panel's width, and the number of hint lines decides its
 * height. The frame is then drawn, and the title, entries and hints go over it at fixed distances
 * below the title's top.
 */
#include "app/PausePanel.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/ControllerHint.h"
#include "app/Game.h"
#include "app/MenuList.h"
#include "app/MenuRows.h"
#include "app/Panel.h"
#include "app/ScreenText.h"
#include "gfx/Text.h"

namespace {

constexpr PackedColor PanelFill = MakePackedColor(0, 0, 0, 120);
constexpr PackedColor TitleColor = MakePackedColor(245, 245, 245, 255);
constexpr PackedColor EntryColor = MakePackedColor(180, 180, 180, 255);
constexpr PackedColor SelectedEntryColor = MakePackedColor(245, 245, 245, 255);
constexpr PackedColor HintColor = MakePackedColor(225, 225, 225, 255);

constexpr ScreenText Title = {"Pause.Title", "PAUSED"};
constexpr ScreenText Hint = {"Pause.Hint.Primary", "ENTER SELECT   ESC RESUME"};
constexpr ScreenText SelectWord = {"Controller.Hint.Select", "SELECT"};
constexpr ScreenText ResumeWord = {"Controller.Hint.Resume", "RESUME"};

// Indexed by PauseMenuItem.
constexpr std::array<ScreenText, PauseMenuItemCount> Entries = {{
    {"Pause.Menu.Resume", "RESUME"},
    {"Pause.Menu.Options", "OPTIONS"},
    {"Pause.Menu.Help", "HELP"},
    {"Pause.Menu.MainMenu", "MAIN MENU"},
}};

constexpr int TitleScale = 6;
constexpr int HintScale = 2;

constexpr float CursorGap = 12.0f;
constexpr float MinPanelWidth = 420.0f;
// The total for both sides: the content is centred, so 68 px remain at each edge.
constexpr float PanelPaddingX = 136.0f;
// Equal to HintOffsetY: the height from the title's top down to the first hint line, to which the
// hint lines are added. Change the two together.
constexpr float ContentBaseHeight = 318.0f;
constexpr float HintLineHeight = 16.0f;
// The distance between the two hint offsets, 344 - 318; it must follow them if either moves.
constexpr float ControllerLineGap = 26.0f;
constexpr float PanelPaddingY = 48.0f;
constexpr float MinPanelHeight = 250.0f;
constexpr float MaxPanelHeight = 640.0f;
constexpr float TitleTopMargin = 26.0f;
constexpr float FirstEntryOffsetY = 102.0f;
constexpr float HintOffsetY = 318.0f;
constexpr float ControllerHintOffsetY = 344.0f;

// The cursor is smaller than the entries, so it is lowered by 4 px to sit level with them.
constexpr MenuListStyle EntryStyle = {
    .rowScale = 4,
    .cursorScale = 3,
    .rowPitch = 48.0f,
    .cursorOffsetX = -27.0f,
    .cursorOffsetY = 4.0f,
    .rowColor = EntryColor,
    .selectedColor = SelectedEntryColor,
};

} // namespace

void DrawPausePanel(SDL_Renderer* renderer, const Game& game, const InputDevices& devices)
{
    const std::string& title = Tr(Title);
    const std::string& hint = Tr(Hint);
    const std::string controllerLine = ControllerHintText(game, devices, Tr(SelectWord), Tr(ResumeWord));
    const bool hasControllerLine = !controllerLine.empty();

    std::array<const std::string*, Entries.size()> entries{};
    for (size_t i = 0; i < Entries.size(); ++i) {
        entries[i] = &Tr(Entries[i]);
    }
    const int32_t widestEntry = WidestMenuRow(entries, EntryStyle);
    // The cursor and its gap count towards the width, so a long entry still leaves room for the
    // cursor inside the panel.
    const float block = float(MeasureText(MenuCursor, EntryStyle.cursorScale)) + CursorGap + float(widestEntry);
    float content = std::max({block, float(MeasureText(title, TitleScale)), float(MeasureText(hint, HintScale))});
    if (hasControllerLine) {
        content = std::max(content, float(MeasureText(controllerLine, HintScale)));
    }

    const float panelWidth = FittedPanelWidth(content, MinPanelWidth, PanelPaddingX);
    const float hintLines = hasControllerLine ? 2.0f : 1.0f;
    // One hint line gives 318 + 16 = 334, and 382 with the padding. A controller line makes it 318
    // + 32 + 26 = 376, and 424 with the padding. Both lie within the limits of the clamp.
    const float contentHeight =
        ContentBaseHeight + HintLineHeight * hintLines + (hasControllerLine ? ControllerLineGap : 0.0f);
    const float panelHeight = std::clamp(contentHeight + PanelPaddingY, MinPanelHeight, MaxPanelHeight);
    const PanelRect panel = CenteredPanel(panelWidth, panelHeight);
    const float pc = panel.centerX();

    DrawFramedPanel(renderer, panel, PanelFill);

    // The extra term shares out spare height only when the clamp has raised the panel to its
    // minimum. For 382 it is (382 - 48 - 334) / 2 = 0, so the title starts 26 px below the panel's
    // top.
    const float titleY = panel.y + TitleTopMargin + std::max(0.0f, (panelHeight - PanelPaddingY - contentHeight) / 2.0f);
    DrawTextCentered(renderer, title, pc, titleY, TitleScale, TitleColor);

    // Centres the entries alone; the cursor hangs to their left and does not push them aside.
    const float entryX = pc - float(widestEntry) / 2.0f;
    DrawMenuList(renderer, entries, entryX, titleY + FirstEntryOffsetY, game.pauseMenuSelection, EntryStyle);

    DrawTextCentered(renderer, hint, pc, titleY + HintOffsetY, HintScale, HintColor);
    if (hasControllerLine) {
        DrawTextCentered(renderer, controllerLine, pc, titleY + ControllerHintOffsetY, HintScale, HintColor);
    }
}
