/*
 * Paints the options screen afresh from the game state on each call. DrawOptionsScreen fills the
 * canvas, gathers what the pages share into a Frame, then picks the heading and page from
 * optionsPage. The three setting pages fill an array of label and value rows and hand it to
 * DrawSettingRows, which adds the fixed rows, sizes the columns, draws through DrawOptionRow and
 * returns the last row's top; the hint lines hang from that height. The menu page goes its own
 * way, with a centred list and hints at fixed heights. While a controls or audio edit is active,
 * those pages show the edit copy instead of the live settings.
 */
#include "app/OptionsScreen.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "app/ControllerHint.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/MenuList.h"
#include "app/OptionEdits.h"
#include "app/OptionsRows.h"
#include "app/OptionsText.h"
#include "app/ScreenText.h"
#include "gfx/Primitives.h"
#include "gfx/Text.h"

namespace {

constexpr PackedColor BackgroundColor = MakePackedColor(0, 0, 0, 255);
constexpr PackedColor TitleColor = MakePackedColor(240, 240, 240, 255);
constexpr PackedColor HeadingColor = MakePackedColor(105, 175, 255, 255);
constexpr PackedColor RowColor = MakePackedColor(180, 180, 180, 255);
constexpr PackedColor SelectedColor = MakePackedColor(245, 245, 245, 255);
constexpr PackedColor HintColor = MakePackedColor(225, 225, 225, 255);
constexpr PackedColor PromptColor = MakePackedColor(120, 255, 170, 255);

constexpr int TitleScale = 6;
constexpr int HeadingScale = 4;
constexpr int RowScale = 3;
constexpr int HintScale = 2;

constexpr float TitleY = 42.0f;
constexpr float HeadingY = 100.0f;
// Row r of a setting page has its top at 150 + 34 * r, so r = 4 gives 286.
constexpr float RowPitch = 34.0f;
constexpr float FirstSettingRowY = 150.0f;
constexpr float FirstMenuItemY = 217.0f;
constexpr float ColumnGap = 32.0f;
// Measured from the label column, so the cursor hangs outside the centred block and selecting a
// row does not shift its text.
constexpr float RowCursorOffsetX = -24.0f;
// The hint lines sit 42 and 70 px below the last row's top.
constexpr float FirstHintBelowLastRow = 42.0f;
// With nine rows the last top is 150 + 34 * 8 = 422, which puts the hints at 464 and 492.
constexpr float SecondHintBelowLastRow = 70.0f;
// The page list's hints sit lower under its shorter list.
constexpr float MenuHintY = 430.0f;
// Keeps the 28 px step between hint lines that the setting pages have (70 - 42).
constexpr float MenuControllerHintY = 458.0f;

// Each ScreenText pairs a lookup key with English words and goes through Tr before it is drawn.
// The text shown can be longer or shorter than the words here, so the layout measures the result
// of Tr.
constexpr ScreenText Title = {"Options.Title", "OPTIONS"};
constexpr ScreenText MenuHeading = {"Options.Section.Menu", "MENU"};
constexpr ScreenText ControlsHeading = {"Options.Section.Controls", "CONTROLS"};
constexpr ScreenText GraphicsHeading = {"Options.Section.Graphics", "GRAPHICS"};
constexpr ScreenText AudioHeading = {"Options.Section.Audio", "AUDIO"};

// Indexed by MenuPageRow.
constexpr std::array<ScreenText, MenuPageRowCount> MenuItems = {{
    {"Options.Main.Controls", "CONTROLS"},
    {"Options.Main.Graphics", "GRAPHICS"},
    {"Options.Main.Audio", "AUDIO"},
    {"Common.Back", "BACK"},
}};

// Indexed by FixedRow.
constexpr std::array<ScreenText, FixedRowCount> FixedRows = {{
    {"Options.DefaultSettings", "DEFAULT SETTINGS"},
    {"Common.Apply", "APPLY"},
    {"Common.Revert", "REVERT"},
    {"Common.Back", "BACK"},
}};

constexpr ScreenText On = {"Common.On", "ON"};
constexpr ScreenText Off = {"Common.Off", "OFF"};
constexpr ScreenText SelectWord = {"Controller.Hint.Select", "SELECT"};
constexpr ScreenText BackWord = {"Controller.Hint.Back", "BACK"};
constexpr ScreenText PauseMenuWord = {"Controller.Hint.PauseMenu", "PAUSE MENU"};
constexpr ScreenText MainMenuWord = {"Controller.Hint.MainMenu", "MAIN MENU"};
constexpr ScreenText BackToPauseHint = {"Options.Hint.MainBackToPauseMenu", "ENTER SELECT   ESC BACK TO PAUSE MENU"};
constexpr ScreenText BackToMainHint = {"Options.Hint.MainBackToMainMenu", "ENTER SELECT   ESC BACK TO MAIN MENU"};

constexpr ScreenText DeviceLabel = {"Options.Controls.Device", "DEVICE"};
constexpr ScreenText KeyboardName = {"Device.Keyboard", "KEYBOARD"};
constexpr ScreenText GamepadName = {"Device.Gamepad", "GAMEPAD"};
constexpr ScreenText JoystickName = {"Device.Joystick", "JOYSTICK"};
// Whether the device is plugged in: a word of its own, since a language may not say it as "on".
constexpr ScreenText Connected = {"Device.Connected", "ON"};
constexpr ScreenText Disconnected = {"Device.Disconnected", "OFF"};
// The space at the end of each prompt matters: CapturePrompt appends the action name directly, as
// in "PRESS A KEY FOR FIRE".
constexpr ScreenText KeyboardPrompt = {"Options.Controls.BindPrompt.Keyboard", "PRESS A KEY FOR "};
constexpr ScreenText GamepadPrompt = {"Options.Controls.BindPrompt.Gamepad", "PRESS A GAMEPAD BUTTON FOR "};
constexpr ScreenText JoystickPrompt = {"Options.Controls.BindPrompt.Joystick", "PRESS A JOYSTICK BUTTON FOR "};
constexpr ScreenText CaptureHint = {"Options.Controls.Hint.EscCancelDelClear", "ESC CANCEL   DEL CLEAR"};
constexpr ScreenText RebindHint = {"Options.Controls.Hint.RebindDevice", "ENTER REBIND   LEFT / RIGHT DEVICE"};
constexpr ScreenText EscBackHint = {"Options.Controls.Hint.EscBack", "ESC BACK"};

constexpr ScreenText ResolutionLabel = {"Options.Graphics.Resolution", "RESOLUTION"};
constexpr ScreenText AspectModeLabel = {"Options.Graphics.AspectMode", "ASPECT MODE"};
constexpr ScreenText RefreshRateLabel = {"Options.Graphics.RefreshRate", "REFRESH RATE"};
constexpr ScreenText DisplayModeLabel = {"Options.Graphics.DisplayMode", "DISPLAY MODE"};
constexpr ScreenText VSyncLabel = {"Options.Graphics.Vsync", "VSYNC"};
constexpr ScreenText ClassicName = {"Options.Graphics.AspectMode.Classic4x3", "4:3"};
constexpr ScreenText WidescreenName = {"Options.Graphics.AspectMode.Widescreen", "WIDESCREEN"};
constexpr ScreenText AutoRefresh = {"Options.Graphics.AutoRefresh", "AUTO"};
constexpr ScreenText FullscreenName = {"Options.Graphics.DisplayMode.Fullscreen", "FULLSCREEN"};
constexpr ScreenText WindowedName = {"Options.Graphics.DisplayMode.Windowed", "WINDOWED"};
constexpr ScreenText ChangeValueHint = {"Options.Hint.LeftRightChange", "LEFT / RIGHT CHANGE VALUE"};
constexpr ScreenText SelectBackHint = {"Options.Hint.EnterSelectEscBack", "ENTER SELECT     ESC BACK"};

constexpr ScreenText MasterVolumeLabel = {"Options.Audio.MasterVolume", "MASTER VOLUME"};
constexpr ScreenText MusicVolumeLabel = {"Options.Audio.MusicVolume", "MUSIC VOLUME"};
constexpr ScreenText SfxVolumeLabel = {"Options.Audio.SfxVolume", "SFX VOLUME"};
constexpr ScreenText MusicLabel = {"Options.Audio.Music", "MUSIC"};
constexpr ScreenText SfxLabel = {"Options.Audio.Sfx", "SFX"};
constexpr ScreenText LanguageLabel = {"Options.Audio.Language", "LANGUAGE"};

// Cursor and rows share one scale here, so the cursor needs no vertical offset.
constexpr MenuListStyle MenuItemStyle = {
    .rowScale = RowScale,
    .cursorScale = RowScale,
    .rowPitch = RowPitch,
    .cursorOffsetX = -27.0f,
    .cursorOffsetY = 0.0f,
    .rowColor = RowColor,
    .selectedColor = SelectedColor,
};

// One row of a setting page; fixed rows have no value.
struct SettingRow {
    // Borrowed from the reference that Tr or ActionName returns. It must be set in each row before
    // DrawSettingRows measures the rows, because the pointer is followed without a check.
    const std::string* label = nullptr;
    // Owned by the row, since many values are strings built on the spot that nothing else keeps
    // alive.
    std::string value;
};

// What every page of one frame shares.
struct Frame {
    SDL_Renderer* renderer;
    // The references point at the caller's objects, so a Frame must not outlive the
    // DrawOptionsScreen call that made it.
    const Game& game;
    const InputDevices& devices;
    float cx;
    std::string controllerHint; // with the SELECT and BACK words
};

const std::string& OnOff(bool on)
{
    return Tr(on ? On : Off);
}

// Only the capture prompt passes its own colour; the other hints take the default.
void DrawHint(const Frame& f, const std::string& text, float y, PackedColor color = HintColor)
{
    DrawTextCentered(f.renderer, text, f.cx, y, HintScale, color);
}

// The page's rows with the four fixed rows after them, in two columns centred as one block; the
// two hint lines under the last row.
template <size_t N>
float DrawSettingRows(const Frame& f, std::array<SettingRow, N>& rows, uint32_t selected)
{
    // N counts the fixed rows too: with N = 9 and four fixed rows, first is 5 and the page itself
    // fills rows 0 to 4. N must not be smaller than FixedRowCount, or the unsigned subtraction
    // wraps.
    const size_t first = N - FixedRowCount;
    for (size_t i = 0; i < FixedRowCount; ++i) {
        // Only the label is set; the empty value makes DrawOptionRow leave the value column blank.
        rows[first + i].label = &Tr(FixedRows[i]);
    }
    int32_t labelWidth = 0;
    int32_t valueWidth = 0;
    // The fixed labels count towards the width as well, so this pass has to follow the loop that
    // sets them. The widths are taken anew each frame, so a longer value or another language moves
    // both columns.
    for (const SettingRow& row : rows) {
        labelWidth = std::max(labelWidth, MeasureText(*row.label, RowScale));
        valueWidth = std::max(valueWidth, MeasureText(row.value, RowScale));
    }
    OptionRowLayout layout;
    layout.selectedColor = SelectedColor;
    layout.normalColor = RowColor;
    layout.renderer = f.renderer;
    // Half the block's width to the left of the centre. With cx 640, labels 300 wide and values
    // 200 wide, the block is 532 wide, labelX is 640 - 266 = 374 and valueX is 374 + 300 + 32 =
    // 706.
    layout.labelX = f.cx - (float(labelWidth) + ColumnGap + float(valueWidth)) * 0.5f;
    layout.valueX = layout.labelX + float(labelWidth) + ColumnGap;
    for (size_t r = 0; r < N; ++r) {
        // A selection of N or more matches no row, so the page is then drawn without a cursor.
        DrawOptionRow(layout, *rows[r].label, rows[r].value, FirstSettingRowY + RowPitch * float(r), r == selected);
    }
    // The top of the last row, not its bottom; the hint distances are measured from there.
    return FirstSettingRowY + RowPitch * float(N - 1);
}

void DrawMenuPage(const Frame& f)
{
    const Game& game = f.game;
    // Holds pointers to the strings Tr returns, not copies, and serves both the measuring and the
    // drawing below.
    std::array<const std::string*, MenuItems.size()> items{};
    for (size_t i = 0; i < MenuItems.size(); ++i) {
        items[i] = &Tr(MenuItems[i]);
    }
    // The items share one left edge, placed so that the widest of them is centred.
    const float left = f.cx - float(WidestMenuRow(items, MenuItemStyle)) * 0.5f;
    DrawMenuList(f.renderer, items, left, FirstMenuItemY, game.menuPageSelection, MenuItemStyle);

    // Any return state other than ScreenPaused gets the main menu wording.
    const bool fromPause = game.optionsReturnState == ScreenPaused;
    DrawHint(f, Tr(fromPause ? BackToPauseHint : BackToMainHint), MenuHintY);
    // Built here rather than taken from the Frame, because leaving this page closes the options:
    // the hint names the menu that follows instead of a plain BACK.
    const std::string controllerHint =
        ControllerHintText(game, f.devices, Tr(SelectWord), Tr(fromPause ? PauseMenuWord : MainMenuWord));
    // This line comes in addition to the keyboard hint, whereas on the setting pages the
    // controller hint replaces the second line.
    if (!controllerHint.empty()) {
        DrawHint(f, controllerHint, MenuControllerHintY);
    }
}

// The controller's name and whether such a device is connected now, whatever is bound.
std::string ControllerText(const ScreenText& name, bool connected)
{
    // With the English words a connected gamepad reads "GAMEPAD (ON)".
    return Tr(name) + " (" + Tr(connected ? Connected : Disconnected) + ")";
}

std::string DeviceText(uint32_t device, const InputDevices& devices)
{
    switch (device) {
    case uint32_t(ControlsDeviceKind::Keyboard):
        return Tr(KeyboardName);
    case uint32_t(ControlsDeviceKind::Gamepad):
        return ControllerText(GamepadName, devices.gamepad != nullptr);
    // Any other device number counts as the joystick. BindingLabel makes the same choice and
    // ActionName gives it the controller names, so the whole page stays consistent.
    default:
        return ControllerText(JoystickName, devices.joystick != nullptr);
    }
}

std::string CapturePrompt(const Game& game)
{
    // Each capture device has its own action field, and only the one that belongs to captureDevice
    // is read. A gamepad capture for the bomb gives "PRESS A GAMEPAD BUTTON FOR BOMB".
    switch (game.captureDevice) {
    case CaptureKeyboard:
        return Tr(KeyboardPrompt) + KeyboardActionName(game.captureKeyboardAction);
    case CaptureGamepad:
        return Tr(GamepadPrompt) + ControllerActionName(game.captureGamepadAction);
    case CaptureJoystick:
        return Tr(JoystickPrompt) + ControllerActionName(game.captureJoystickAction);
    // With no capture device there is nothing to name, so the prompt line stays blank.
    default:
        return std::string();
    }
}

void DrawControlsPage(const Frame& f)
{
    const Game& game = f.game;
    // Taken once, so the device row, action names and binding labels all describe the same device
    // and the same set of tables.
    const BindingView view = ShownBindings(game);
    std::array<SettingRow, ControlsPageRowCount> rows;
    rows[ControlsRowDevice] = {&Tr(DeviceLabel), DeviceText(view.device, f.devices)};
    for (uint32_t slot = 0; slot < uint32_t(BindingSlotCount); ++slot) {
        // One slot number picks both the action's name and its binding, so the name tables must
        // keep the order of the binding tables.
        rows[ControlsRowFirstAction + slot] = {&ActionName(view.device, slot), BindingLabel(view, slot)};
    }
    const float lastRowY = DrawSettingRows(f, rows, game.controlsPageSelection);
    const float firstHintY = lastRowY + FirstHintBelowLastRow;
    const float secondHintY = lastRowY + SecondHintBelowLastRow;

    if (game.captureActive) {
        // No controller hint while a capture waits: its buttons would be bound, not obeyed.
        DrawHint(f, CapturePrompt(game), firstHintY, PromptColor);
        DrawHint(f, Tr(CaptureHint), secondHintY);
        // The capture lines stand at the same heights as the normal hints, so going on would draw
        // one text over the other.
        return;
    }
    DrawHint(f, Tr(RebindHint), firstHintY);
    // A controller hint takes the place of the Escape hint only; the rebind line above it stays.
    DrawHint(f, f.controllerHint.empty() ? Tr(EscBackHint) : f.controllerHint, secondHintY);
}

std::string ResolutionText(const Resolution& resolution)
{
    // A width of 1280 and a height of 720 give "1280X720".
    return std::to_string(resolution.width) + "X" + std::to_string(resolution.height);
}

std::string RefreshRateText(int32_t rate)
{
    // Zero and negative rates both mean automatic. A rate of 144 gives "144 HZ", where the unit is
    // fixed text and does not go through Tr.
    return rate > 0 ? std::to_string(rate) + " HZ" : Tr(AutoRefresh);
}

// Both setting pages with values to step end in the same two hint lines.
void DrawChangeValueHints(const Frame& f, float lastRowY)
{
    DrawHint(f, Tr(ChangeValueHint), lastRowY + FirstHintBelowLastRow);
    // The keyboard wording is the fallback for an empty controller hint, so this line is filled
    // either way.
    DrawHint(f, f.controllerHint.empty() ? Tr(SelectBackHint) : f.controllerHint, lastRowY + SecondHintBelowLastRow);
}

// Reads the values straight from the game, without the choice between edit copy and live settings
// that the controls and audio pages make.
void DrawGraphicsPage(const Frame& f)
{
    const Game& game = f.game;
    std::array<SettingRow, GraphicsPageRowCount> rows;
    rows[GraphicsRowResolution] = {&Tr(ResolutionLabel), ResolutionText(SelectedResolution(game))};
    // Any mode other than Classic4x3 is shown as widescreen.
    rows[GraphicsRowAspectMode] = {&Tr(AspectModeLabel),
                                   Tr(game.AspectMode == Classic4x3 ? ClassicName : WidescreenName)};
    rows[GraphicsRowRefreshRate] = {&Tr(RefreshRateLabel), RefreshRateText(game.RefreshRate)};
    rows[GraphicsRowDisplayMode] = {&Tr(DisplayModeLabel), Tr(game.Fullscreen ? FullscreenName : WindowedName)};
    rows[GraphicsRowVSync] = {&Tr(VSyncLabel), OnOff(game.VSync)};
    // The inner call draws the rows and its result places the hints, so the hints follow the
    // page's row count without a number of their own.
    DrawChangeValueHints(f, DrawSettingRows(f, rows, game.graphicsPageSelection));
}

void DrawAudioPage(const Frame& f)
{
    const Game& game = f.game;
    // During an edit the rows show the pending values, so a step is visible before it reaches
    // audioSettings.
    const AudioSettings& audio = game.audioEditActive ? game.audioEdit : game.audioSettings;
    // Both operands become floats before the division; whole-number division would give 0 for any
    // volume below MaxVolume. Three quarters of MaxVolume gives 0.75 and so "75%".
    const auto percent = [](int32_t volume) { return FormatPercent(float(volume) / float(MaxVolume)); };
    std::array<SettingRow, AudioPageRowCount> rows;
    rows[AudioRowMasterVolume] = {&Tr(MasterVolumeLabel), percent(audio.MasterVolume)};
    rows[AudioRowMusicVolume] = {&Tr(MusicVolumeLabel), percent(audio.MusicVolume)};
    rows[AudioRowSfxVolume] = {&Tr(SfxVolumeLabel), percent(audio.SfxVolume)};
    rows[AudioRowMusic] = {&Tr(MusicLabel), OnOff(audio.MusicEnabled)};
    rows[AudioRowSfx] = {&Tr(SfxLabel), OnOff(audio.SfxEnabled)};
    rows[AudioRowLanguage] = {&Tr(LanguageLabel), LanguageDisplayName(audio.Language)};
    DrawChangeValueHints(f, DrawSettingRows(f, rows, game.audioPageSelection));
}

} // namespace

void DrawOptionRow(const OptionRowLayout& layout, std::string_view label, std::string_view value, float y,
                   bool selected)
{
    const PackedColor color = selected ? layout.selectedColor : layout.normalColor;
    // With labelX at 374 the cursor starts at 350.
    if (selected) {
        DrawText(layout.renderer, MenuCursor, layout.labelX + RowCursorOffsetX, y, RowScale, layout.selectedColor);
    }
    DrawText(layout.renderer, label, layout.labelX, y, RowScale, color);
    if (!value.empty()) {
        DrawText(layout.renderer, value, layout.valueX, y, RowScale, color);
    }
}

void DrawOptionsScreen(SDL_Renderer* renderer, const Game& game, const InputDevices& devices)
{
    const float width = float(LogicalWidth);
    // Has to come first: the opaque fill covers whatever the canvas held, and would cover the
    // texts too if it came later.
    FillRect(renderer, 0.0f, 0.0f, width, float(LogicalHeight), BackgroundColor);
    // The values follow the order of Frame's members, so a new member must be added at the same
    // place in both. The controller hint is built once here for the setting pages.
    const Frame f{renderer, game, devices, width * 0.5f,
                  ControllerHintText(game, devices, Tr(SelectWord), Tr(BackWord))};

    DrawTextCentered(renderer, Tr(Title), f.cx, TitleY, TitleScale, TitleColor);
    switch (game.optionsPage) {
    case PageMenu:
        DrawTextCentered(renderer, Tr(MenuHeading), f.cx, HeadingY, HeadingScale, HeadingColor);
        DrawMenuPage(f);
        break;
    case PageControls:
        DrawTextCentered(renderer, Tr(ControlsHeading), f.cx, HeadingY, HeadingScale, HeadingColor);
        DrawControlsPage(f);
        break;
    case PageGraphics:
        DrawTextCentered(renderer, Tr(GraphicsHeading), f.cx, HeadingY, HeadingScale, HeadingColor);
        DrawGraphicsPage(f);
        break;
    default:
        // Any other page value is the audio page, as for the keys.
        DrawTextCentered(renderer, Tr(AudioHeading), f.cx, HeadingY, HeadingScale, HeadingColor);
        DrawAudioPage(f);
        break;
    }
}
