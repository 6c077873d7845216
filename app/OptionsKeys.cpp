/*
 * Works through one key press of the options screen: a sound is queued, then the key goes to a
 * running binding capture or to the page shown. The three setting pages share one key routine,
 * which calls the page's own functions through a table of pointers, while the page list has a
 * routine of its own. Controls and audio are edited in copies that reach the live options at
 * Apply; graphics edits the live fields and keeps a snapshot to return to. A copy or snapshot is
 * taken on entry to its page, and again before a key is handled if its flag is down.
 */
#include "app/OptionsKeys.h"

#include <algorithm>

#include "app/BindingEdit.h"
#include "app/DisplaySettings.h"
#include "app/Game.h"
#include "app/KeyGroups.h"
#include "app/LogicalCanvas.h"
#include "app/OptionEdits.h"
#include "app/OptionsRows.h"
#include "app/WindowFit.h"
#include "app/WrapStep.h"
#include "audio/SfxQueue.h"
#include "persist/Localization.h"

namespace {

// Built anew for one key press and passed down by reference; it borrows the game, window and
// renderer and owns none of them.
struct OptionsContext {
    Game& game;
    SDL_Window* window;
    SDL_Renderer* renderer;
};

// Moves the cursor for up and down, wrapping; true when the key was one of them.
bool MoveCursor(uint32_t& row, uint32_t count, uint32_t key)
{
    if (!IsUpKey(key) && !IsDownKey(key)) {
        return false;
    }
    // With 4 rows, Up on row 0 lands on row 3 and Down on row 3 lands on row 0.
    row = uint32_t(WrapStep(row, IsUpKey(key) ? -1 : 1, count));
    return true;
}

// The fixed row under the cursor, when it is on one.
bool OnFixedRow(uint32_t row, uint32_t count, FixedRow& fixed)
{
    // With 10 rows the fixed ones start at 6, so row 6 is DefaultSettings and row 9 is Back. Rows
    // past the end are refused too, which keeps the cast below within FixedRow. On false, fixed is
    // left unset.
    if (row < FirstFixedRow(count) || row >= count) {
        return false;
    }
    fixed = static_cast<FixedRow>(row - FirstFixedRow(count));
    return true;
}

// The sound depends on the key alone, not on what the page does with it: Left on the page list
// still plays the move sound, and so does W while it is being bound.
void QueueKeySound(Game& game, uint32_t key)
{
    if (IsUpKey(key) || IsDownKey(key) || IsLeftKey(key) || IsRightKey(key)) {
        QueueSfx(game, UiMove);
    } else if (IsConfirmKey(key)) {
        QueueSfx(game, UiConfirm);
    } else if (IsBackKey(key)) {
        QueueSfx(game, UiBack);
    }
}

void EndCapture(Game& game)
{
    game.captureActive = false;
    game.captureDevice = CaptureNone;
}

void CaptureKey(Game& game, uint32_t key)
{
    // While an edit copy is active, a captured binding goes there and waits for Apply; otherwise
    // the live tables are written directly.
    const bool edit = game.controlsEditActive;
    auto& keyboard = edit ? game.editKeyboardBindings : game.keyboardBindings;
    auto& gamepad = edit ? game.editGamepadBindings : game.gamepadBindings;
    auto& joystick = edit ? game.editJoystickBindings : game.joystickBindings;

    // Tested before anything is written, so Escape cancels with the old binding intact and cannot
    // itself be bound here.
    if (IsBackKey(key)) {
        EndCapture(game);
        return;
    }
    // Works for a controller capture as well, so a button can be unbound from the keyboard. Delete
    // and Backspace therefore cannot become keyboard bindings.
    if (IsClearKey(key)) {
        switch (game.captureDevice) {
        case CaptureKeyboard:
            ClearKeyboardBinding(keyboard, static_cast<KeyboardAction>(game.captureKeyboardAction));
            break;
        case CaptureGamepad:
            ClearGamepadBinding(gamepad, static_cast<ControllerAction>(game.captureGamepadAction));
            break;
        case CaptureJoystick:
            ClearJoystickBinding(joystick, static_cast<ControllerAction>(game.captureJoystickAction));
            break;
        default:
            break;
        }
        // QueueKeySound is silent for Delete and Backspace, so the sound for clearing is queued
        // here.
        QueueSfx(game, UiConfirm);
        EndCapture(game);
        return;
    }
    // A controller capture waits for its device's button; the menu keys included, every other
    // key can be a keyboard binding.
    if (game.captureDevice == CaptureKeyboard) {
        SetKeyboardBinding(keyboard, static_cast<KeyboardAction>(game.captureKeyboardAction), key);
        EndCapture(game);
    }
}

void MenuPageKey(const OptionsContext& c, uint32_t key)
{
    Game& game = c.game;
    if (MoveCursor(game.menuPageSelection, MenuPageRowCount, key)) {
        return;
    }
    if (IsBackKey(key)) {
        game.screenState = game.optionsReturnState;
        return;
    }
    // Left and right have no use on the page list and end here.
    if (!IsConfirmKey(key)) {
        return;
    }
    // Each page takes its copy or snapshot on entry, so later comparisons and Revert start from
    // the options as they are now.
    switch (game.menuPageSelection) {
    case MenuRowControls:
        game.optionsPage = PageControls;
        BeginControlsEdit(game);
        break;
    case MenuRowGraphics:
        game.optionsPage = PageGraphics;
        BeginGraphicsEdit(game, c.window);
        break;
    case MenuRowAudio:
        game.optionsPage = PageAudio;
        BeginAudioEdit(game);
        break;
    case MenuRowBack:
        game.screenState = game.optionsReturnState;
        break;
    default:
        break;
    }
}

// Takes a zero-based binding slot. The device comes from the edit copy, so a device chosen but not
// yet applied is the one that gets captured.
void StartCapture(Game& game, uint32_t slot)
{
    game.captureActive = true;
    switch (game.editControlsDevice) {
    case uint32_t(ControlsDeviceKind::Keyboard):
        game.captureDevice = CaptureKeyboard;
        game.captureKeyboardAction = slot;
        break;
    case uint32_t(ControlsDeviceKind::Gamepad):
        game.captureDevice = CaptureGamepad;
        game.captureGamepadAction = slot;
        break;
    default:
        game.captureDevice = CaptureJoystick;
        game.captureJoystickAction = slot;
        break;
    }
}

// What makes one setting page: its rows, what left and right do, what a confirm does on one of
// its own rows, and what its four fixed rows do (the back key acts as the BACK row).
struct SettingPage {
    // Counts the page's own rows plus the four fixed ones at the end.
    uint32_t rowCount;
    // The step is -1 for left and 1 for right. The row is not passed, so the function must look up
    // the page's selection in the game.
    void (*change)(const OptionsContext& c, int step);
    // Also receives a row past the end, since OnFixedRow refuses those, so it must ignore rows it
    // does not know.
    void (*confirmRow)(const OptionsContext& c, uint32_t row);
    void (*fixedRow)(const OptionsContext& c, FixedRow row);
};

void SettingPageKey(const OptionsContext& c, const SettingPage& page, uint32_t& row, uint32_t key)
{
    if (MoveCursor(row, page.rowCount, key)) {
        return;
    }
    if (IsLeftKey(key) || IsRightKey(key)) {
        page.change(c, IsLeftKey(key) ? -1 : 1);
    } else if (IsBackKey(key)) {
        // Escape leaves from whichever row the cursor is on and does not move the cursor.
        page.fixedRow(c, FixedRow::Back);
    } else if (IsConfirmKey(key)) {
        FixedRow fixed;
        if (OnFixedRow(row, page.rowCount, fixed)) {
            page.fixedRow(c, fixed);
        } else {
            page.confirmRow(c, row);
        }
    }
}

// ---- Controls page: an edit copy of the bindings and the device.

void ChangeControlsDevice(const OptionsContext& c, int step)
{
    Game& game = c.game;
    // Left and right arrive here for every row of the page, but only the device row has a value to
    // step.
    if (game.controlsPageSelection != ControlsRowDevice) {
        return;
    }
    constexpr int64_t DeviceCount = 3;
    // Stepping right from Joystick (2) wraps to Keyboard (0). The count has to match the values of
    // ControlsDeviceKind.
    game.editControlsDevice = uint32_t(WrapStep(game.editControlsDevice, step, DeviceCount));
}

void ConfirmControlsRow(const OptionsContext& c, uint32_t row)
{
    // Row 1 captures slot 0, row 2 slot 1. The lower bound keeps the unsigned subtraction from
    // wrapping on the device row, where a confirm does nothing.
    if (row >= ControlsRowFirstAction && row < ControlsRowFirstAction + BindingSlotCount) {
        StartCapture(c.game, row - ControlsRowFirstAction);
    }
}

void ControlsFixedRow(const OptionsContext& c, FixedRow row)
{
    Game& game = c.game;
    switch (row) {
    case FixedRow::DefaultSettings:
        // Only the edit copy is reset; the live bindings keep their values until Apply.
        std::copy_n(DefaultKeyboardBindings, BindingSlotCount, game.editKeyboardBindings);
        std::copy_n(DefaultGamepadBindings, BindingSlotCount, game.editGamepadBindings);
        std::copy_n(DefaultJoystickBindings, BindingSlotCount, game.editJoystickBindings);
        game.editControlsDevice = uint32_t(ControlsDeviceKind::Keyboard);
        break;
    case FixedRow::Apply:
        if (ControlsEditDiffers(game)) {
            std::copy_n(game.editKeyboardBindings, BindingSlotCount, game.keyboardBindings);
            std::copy_n(game.editGamepadBindings, BindingSlotCount, game.gamepadBindings);
            std::copy_n(game.editJoystickBindings, BindingSlotCount, game.joystickBindings);
            game.ControlsDevice = game.editControlsDevice;
            game.optionsDirty = true;
        }
        BeginControlsEdit(game);
        break;
    case FixedRow::Revert:
        BeginControlsEdit(game);
        break;
    case FixedRow::Back:
        if (ControlsEditDiffers(game)) {
            BeginControlsEdit(game);
        }
        // Lowered after BeginControlsEdit, which raises the flag again; in the other order the
        // copy would still count as active on the page list.
        game.controlsEditActive = false;
        game.optionsPage = PageMenu;
        break;
    }
}

// ---- Graphics page: the live fields change at once against a snapshot; the window on APPLY.

void ChangeGraphics(const OptionsContext& c, int step)
{
    ChangeGraphicsOption(c.game, c.window, step);
}

void ConfirmGraphicsRow(const OptionsContext& c, uint32_t row)
{
    // Only the two switches toggle on confirm.
    if (row == GraphicsRowDisplayMode || row == GraphicsRowVSync) {
        ChangeGraphicsOption(c.game, c.window, 1);
    }
}

void GraphicsFixedRow(const OptionsContext& c, FixedRow row)
{
    Game& game = c.game;
    switch (row) {
    case FixedRow::DefaultSettings:
        // Set before the lookup, because an empty resolution list is replaced by the built-in
        // table of the current aspect mode, and 1280 x 720 stands only in the widescreen one.
        game.AspectMode = Widescreen;
        // Looked up in the list as it stands; the rebuild reselects it in the new one.
        game.resolutionIndex =
            FindResolutionIndex(game, DefaultWindowSize.width, DefaultWindowSize.height, WidescreenFallbackIndex);
        game.RefreshRate = 0;
        game.Fullscreen = true;
        game.VSync = true;
        RebuildDisplayModes(game, c.window);
        break;
    case FixedRow::Apply:
        if (GraphicsEditDiffers(game)) {
            FitWindowToDisplay(game, c.window, SelectedResolution(game), "on the graphics page");
            ApplyDisplaySettings(game, c.window, c.renderer);
            game.optionsDirty = true;
        }
        // Apply makes the present values the new snapshot, so a later Revert returns to these and
        // not to the ones from before.
        BeginGraphicsEdit(game, c.window);
        break;
    case FixedRow::Revert:
        RevertGraphicsEdit(game, c.window);
        break;
    case FixedRow::Back:
        // Nothing was applied since the snapshot, so the window never changed.
        if (GraphicsEditDiffers(game)) {
            RevertGraphicsEdit(game, c.window);
        }
        // Lowered last, because the comparison and the revert above work from the snapshot.
        game.graphicsSnapshotValid = false;
        game.optionsPage = PageMenu;
        break;
    }
}

// ---- Audio page: an edit copy of the volumes, switches and language.

void ChangeAudio(const OptionsContext& c, int step)
{
    ChangeAudioOption(c.game, step);
}

void ConfirmAudioRow(const OptionsContext& c, uint32_t row)
{
    // The volumes step with left and right only.
    if (row == AudioRowMusic || row == AudioRowSfx || row == AudioRowLanguage) {
        ChangeAudioOption(c.game, 1);
    }
}

void ApplyAudioEdit(Game& game)
{
    if (AudioEditDiffers(game)) {
        const std::string wanted = NormalizeLanguageCode(game.audioEdit.Language);
        // Read before the live language is overwritten; taken later it would equal wanted and the
        // catalog would not be reloaded. Normalising both keeps two spellings of one language from
        // counting as a change.
        const std::string current = NormalizeLanguageCode(game.audioSettings.Language);
        AudioSettings& live = game.audioSettings;
        const AudioSettings& edit = game.audioEdit;
        live.MasterVolume = edit.MasterVolume;
        live.MusicVolume = edit.MusicVolume;
        live.SfxVolume = edit.SfxVolume;
        live.MusicEnabled = edit.MusicEnabled;
        live.SfxEnabled = edit.SfxEnabled;
        // Must be stored before InitLocalization, which is handed only the game and no language.
        live.Language = wanted;
        // The new catalog at once, so the next frame shows the language.
        if (wanted != current) {
            InitLocalization(game);
        }
        game.optionsDirty = true;
    }
    BeginAudioEdit(game);
}

// The default volumes and switches; the language stays as chosen.
void ResetAudioEdit(AudioSettings& edit)
{
    // A fresh AudioSettings supplies the values, volumes 100, 50 and 75 with both switches on, so
    // the defaults are kept in one place.
    const AudioSettings defaults;
    edit.MasterVolume = defaults.MasterVolume;
    edit.MusicVolume = defaults.MusicVolume;
    edit.SfxVolume = defaults.SfxVolume;
    edit.MusicEnabled = defaults.MusicEnabled;
    edit.SfxEnabled = defaults.SfxEnabled;
}

void AudioFixedRow(const OptionsContext& c, FixedRow row)
{
    Game& game = c.game;
    switch (row) {
    case FixedRow::DefaultSettings:
        ResetAudioEdit(game.audioEdit);
        break;
    case FixedRow::Apply:
        ApplyAudioEdit(game);
        break;
    case FixedRow::Revert:
        BeginAudioEdit(game);
        break;
    case FixedRow::Back:
        if (AudioEditDiffers(game)) {
            BeginAudioEdit(game);
        }
        // As on the controls page, the flag goes down after BeginAudioEdit, which would raise it
        // again.
        game.audioEditActive = false;
        game.optionsPage = PageMenu;
        break;
    }
}

constexpr SettingPage ControlsPage = {ControlsPageRowCount, ChangeControlsDevice, ConfirmControlsRow,
                                      ControlsFixedRow};
// With 9 rows the fixed ones start at 5, right after GraphicsRowVSync. A new row needs a higher
// count, or the last of the page's own rows would act as DefaultSettings.
constexpr SettingPage GraphicsPage = {GraphicsPageRowCount, ChangeGraphics, ConfirmGraphicsRow, GraphicsFixedRow};
constexpr SettingPage AudioPage = {AudioPageRowCount, ChangeAudio, ConfirmAudioRow, AudioFixedRow};

} // namespace

void HandleOptionsKey(Game& game, SDL_Window* window, SDL_Renderer* renderer, uint32_t scancode)
{
    QueueKeySound(game, scancode);
    // Checked before the pages, so that while a capture waits the arrows do not move the cursor
    // and Escape ends the capture instead of leaving the page.
    if (game.captureActive) {
        CaptureKey(game, scancode);
        return;
    }
    const OptionsContext c{game, window, renderer};
    switch (game.optionsPage) {
    case PageMenu:
        MenuPageKey(c, scancode);
        break;
    case PageControls:
        // The page's handlers count on a valid edit copy, so one is taken here if the page is
        // shown without having been entered through the page list.
        if (!game.controlsEditActive) {
            BeginControlsEdit(game);
        }
        SettingPageKey(c, ControlsPage, game.controlsPageSelection, scancode);
        break;
    case PageGraphics:
        if (!game.graphicsSnapshotValid) {
            BeginGraphicsEdit(game, window);
        }
        SettingPageKey(c, GraphicsPage, game.graphicsPageSelection, scancode);
        break;
    default:
        // Any other page value is the audio page.
        if (!game.audioEditActive) {
            BeginAudioEdit(game);
        }
        SettingPageKey(c, AudioPage, game.audioPageSelection, scancode);
        break;
    }
}
