/*
 * Moves the options between Config.ini and the Game. LoadOptions reads the stored bytes, parses
 * them and applies them group by group, with the game's current value as the default, so a missing
 * or unusable entry leaves that option alone. SaveOptions builds a whole new document from the
 * game, turns it into bytes and replaces the stored file. The game carries the state between
 * calls: optionsDirty asks for a write, optionsRetryTicks holds back the next try, and
 * optionsKeepBackup goes from the load to the next save.
 */
#include "persist/OptionsFile.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <exception>
#include <span>

#include "app/DisplaySettings.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "ini/IniWriter.h"
#include "persist/IniValues.h"
#include "persist/Localization.h"
#include "persist/Storage.h"
#include "persist/StoredFile.h"

namespace {

// A name's position is its slot in the game's binding arrays, so reordering the names would load
// saved bindings into other slots. The same slot has a different name for the keyboard than for
// the controllers: slot 0 is MoveLeft here and Fire below.
constexpr const char* KeyboardKeys[BindingSlotCount] = {"MoveLeft", "MoveRight", "Fire", "Bomb", "Heal"};
constexpr const char* ControllerKeys[BindingSlotCount] = {"Fire", "Bomb", "Heal", "Confirm", "Back"};

// ReadGraphics compares against these same names, so the two must change together. Any value other
// than Classic4x3 is named widescreen.
const char* AspectModeName(uint32_t aspectMode)
{
    return aspectMode == Classic4x3 ? "classic4x3" : "widescreen";
}

// ParseBool reads both forms back.
const char* Switch(bool on)
{
    return on ? "1" : "0";
}

void ReadControlsDevice(Game& game, const qorINI::qorINIStream& document)
{
    const std::string name =
        ToLower(IniGetString(document, "Options", "ControlsDevice", ControlsDeviceName(game.ControlsDevice)));
    // The three names are those of ControlsDeviceName. Any other text matches no branch and the
    // device stays as it was.
    if (name == "keyboard") {
        game.ControlsDevice = uint32_t(ControlsDeviceKind::Keyboard);
    } else if (name == "gamepad") {
        game.ControlsDevice = uint32_t(ControlsDeviceKind::Gamepad);
    } else if (name == "joystick") {
        game.ControlsDevice = uint32_t(ControlsDeviceKind::Joystick);
    }
}

void ReadBindings(Game& game, const qorINI::qorINIStream& document)
{
    for (int slot = 0; slot < BindingSlotCount; ++slot) {
        game.keyboardBindings[slot] = ReadKeyboardBinding(document, KeyboardKeys[slot], game.keyboardBindings[slot]);
        game.gamepadBindings[slot] = ReadGamepadBinding(document, ControllerKeys[slot], game.gamepadBindings[slot]);
        game.joystickBindings[slot] = ReadJoystickBinding(document, ControllerKeys[slot], game.joystickBindings[slot]);
    }
}

// The aspect mode first: it decides which sizes are allowed.
void ReadGraphics(Game& game, const qorINI::qorINIStream& document)
{
    const std::string mode = ToLower(IniGetString(document, "Graphics", "AspectMode", AspectModeName(game.AspectMode)));
    if (mode == "widescreen") {
        game.AspectMode = Widescreen;
    } else if (mode == "classic4x3") {
        game.AspectMode = Classic4x3;
    }

    // Width and height default separately but are judged as a pair. With 1280x720 selected and
    // only ResolutionWidth = 1920 in the file, the size tried is 1920x720.
    const Resolution current = SelectedResolution(game);
    const int32_t w = IniGetInt(document, "Graphics", "ResolutionWidth", current.width);
    const int32_t h = IniGetInt(document, "Graphics", "ResolutionHeight", current.height);
    // An allowed size outside the list is offered too; at start-up it becomes the only entry.
    const std::span<const Resolution> offered = ResolutionChoices(game);
    if (IsResolutionAllowed(game.AspectMode, w, h)
        && std::none_of(offered.begin(), offered.end(),
                        [&](const Resolution& r) { return r.width == w && r.height == h; })) {
        game.resolutions.push_back(Resolution{w, h});
    }
    // Looked up after the size may have been added, so that a new entry can be found.
    game.resolutionIndex = FindResolutionIndex(game, w, h, game.resolutionIndex);
    // Read again because the index may just have changed; the logical width has to follow the size
    // now selected.
    const Resolution& selected = SelectedResolution(game);
    UpdateLogicalWidth(game.AspectMode, selected.width, selected.height);

    const int32_t rate = IniGetInt(document, "Graphics", "RefreshRate", game.RefreshRate);
    // The clamp turns 1200 into 1000 and -5 into 0. The test further down uses the unclamped rate,
    // so zero or a negative number leaves RefreshRate unchanged.
    const int32_t clamped = std::clamp(rate, 0, 1000);
    game.Fullscreen = IniGetBool(document, "Graphics", "Fullscreen", game.Fullscreen);
    game.VSync = IniGetBool(document, "Graphics", "VSync", game.VSync);
    // The list is rebuilt after the size and switches are set and before the rate is looked up in
    // it.
    RebuildRefreshRates(game);
    // Before the display modes are read any rate is taken; the display later keeps it only when offered.
    const bool listed =
        std::find(game.refreshRates.begin(), game.refreshRates.end(), clamped) != game.refreshRates.end();
    if (rate > 0 && (listed || game.videoModes.empty())) {
        game.RefreshRate = clamped;
    }
}

void ReadAudio(Game& game, const qorINI::qorINIStream& document)
{
    AudioSettings& audio = game.audioSettings;
    // A number outside the range is pulled to its nearer end, 150 to 100 and -5 to 0, while text
    // that is not a whole number keeps the current volume.
    audio.MasterVolume = std::clamp(IniGetInt(document, "Audio", "MasterVolume", audio.MasterVolume), 0, 100);
    audio.MusicVolume = std::clamp(IniGetInt(document, "Audio", "MusicVolume", audio.MusicVolume), 0, 100);
    audio.SfxVolume = std::clamp(IniGetInt(document, "Audio", "SfxVolume", audio.SfxVolume), 0, 100);
    audio.MusicEnabled = IniGetBool(document, "Audio", "MusicEnabled", audio.MusicEnabled);
    audio.SfxEnabled = IniGetBool(document, "Audio", "SfxEnabled", audio.SfxEnabled);
}

// The whole file, rebuilt from the game: keys a player added are not kept.
qorINI::qorINIStream OptionsDocument(const Game& game)
{
    // Section and key names must match those the reading functions above ask for; a value saved
    // under another name would not be found at the next load.
    qorINI::qorINIStream document;
    document.SetValue("Options", "ControlsDevice", ControlsDeviceName(game.ControlsDevice));
    document.SetValue("Options", "Language", game.audioSettings.Language);
    document.AddEmptyLine("Options");

    for (int slot = 0; slot < BindingSlotCount; ++slot) {
        document.SetValue("ControlsKeyboard", KeyboardKeys[slot], std::to_string(game.keyboardBindings[slot]));
    }
    document.AddEmptyLine("ControlsKeyboard");
    for (int slot = 0; slot < BindingSlotCount; ++slot) {
        document.SetValue("ControlsGamepad", ControllerKeys[slot], std::to_string(game.gamepadBindings[slot]));
    }
    document.AddEmptyLine("ControlsGamepad");
    for (int slot = 0; slot < BindingSlotCount; ++slot) {
        document.SetValue("ControlsJoystick", ControllerKeys[slot], std::to_string(game.joystickBindings[slot]));
    }
    document.AddEmptyLine("ControlsJoystick");

    const Resolution& size = SelectedResolution(game);
    document.SetValue("Graphics", "ResolutionWidth", std::to_string(size.width));
    document.SetValue("Graphics", "ResolutionHeight", std::to_string(size.height));
    document.SetValue("Graphics", "AspectMode", AspectModeName(game.AspectMode));
    // A negative rate is written as 0, which ReadGraphics takes as no rate given.
    document.SetValue("Graphics", "RefreshRate", std::to_string(std::max(game.RefreshRate, 0)));
    document.SetValue("Graphics", "Fullscreen", Switch(game.Fullscreen));
    document.SetValue("Graphics", "VSync", Switch(game.VSync));
    document.AddEmptyLine("Graphics");

    const AudioSettings& audio = game.audioSettings;
    document.SetValue("Audio", "MasterVolume", std::to_string(audio.MasterVolume));
    document.SetValue("Audio", "MusicVolume", std::to_string(audio.MusicVolume));
    document.SetValue("Audio", "SfxVolume", std::to_string(audio.SfxVolume));
    document.SetValue("Audio", "MusicEnabled", Switch(audio.MusicEnabled));
    document.SetValue("Audio", "SfxEnabled", Switch(audio.SfxEnabled));
    return document;
}

// Failure leaves optionsDirty set, so the change is still waiting for a later try. If a try ends
// in failure at tick 5000, SaveOptionsIfDirty holds off until tick 6000, and changes made
// meanwhile go out in that one write.
void TrySaveOptions(Game& game)
{
    std::string why;
    if (SaveOptions(game, why)) {
        game.optionsDirty = false;
        game.optionsRetryTicks = 0;
        return;
    }
    SDL_Log("Failed to write options config: %s (%s)", OptionsFileName, why.c_str());
    // Counted from the end of the try, which may itself have waited for the storage.
    game.optionsRetryTicks = SDL_GetTicks() + OptionsRetryMilliseconds;
}

} // namespace

uint32_t ReadKeyboardBinding(const qorINI::qorINIStream& document, const std::string& key, uint32_t defaultValue)
{
    // 511 is accepted, while 512 and -1 give the default. The default itself is returned without a
    // range check, so the caller has to pass a usable one.
    const int32_t value = IniGetInt(document, "ControlsKeyboard", key, int32_t(defaultValue));
    return value >= 0 && value <= 511 ? uint32_t(value) : defaultValue;
}

int32_t ReadGamepadBinding(const qorINI::qorINIStream& document, const std::string& key, int32_t defaultValue)
{
    // -1 and 25 are both accepted; 26 and -2 give the default.
    const int32_t value = IniGetInt(document, "ControlsGamepad", key, defaultValue);
    return value >= -1 && value <= 25 ? value : defaultValue;
}

int32_t ReadJoystickBinding(const qorINI::qorINIStream& document, const std::string& key, int32_t defaultValue)
{
    // There is no upper bound besides the 32-bit range that ParseInt enforces.
    const int32_t value = IniGetInt(document, "ControlsJoystick", key, defaultValue);
    return value >= -1 ? value : defaultValue;
}

bool LoadOptions(Game& game)
{
    std::string bytes;
    // Both early returns come before any option is touched, so the game keeps the values it had.
    if (ReadStoredFile(OptionsStoredFile, bytes, game.optionsKeepBackup) != StorageRead::Copied) {
        return false; // absent, or kept until it can be copied aside
    }
    qorINI::qorINIStream document;
    if (!LoadIniFromBytes(bytes, document)) {
        KeepUnusableStoredFile(OptionsStoredFile, "it does not load as an INI file", game.optionsKeepBackup);
        return false;
    }
    ReadControlsDevice(game, document);
    // Only the form of the code is settled here. InitLocalization replaces a code that is not on
    // the language list, so it has to run after this for the stored language to count.
    game.audioSettings.Language =
        NormalizeLanguageCode(IniGetString(document, "Options", "Language", game.audioSettings.Language));
    ReadBindings(game, document);
    ReadGraphics(game, document);
    ReadAudio(game, document);
    return true;
}

bool SaveOptions(Game& game, std::string& why)
{
    std::string bytes;
    // Saving to memory can throw; the exception is turned into a false result with a reason, and
    // the stored file has not been touched yet.
    try {
        bytes = qorINI::SaveToMemory(OptionsDocument(game), false, qorINI::Utf8);
    } catch (const std::exception& error) {
        // Only the language text can hold bytes that are not UTF-8.
        why = std::string("its text could not be made: ") + error.what();
        return false;
    }
    // A file the next start would refuse unread loses every option: the old one stays instead.
    if (bytes.size() > OptionsStoredFile.maxBytes) {
        why = "it would be " + std::to_string(bytes.size()) + " bytes, more than the "
            + std::to_string(OptionsStoredFile.maxBytes) + " bytes read back";
        return false;
    }
    std::string previous;
    // The backup comes first and && stops at its failure, so the old file is not replaced while a
    // wanted copy of it could not be made. The call needs previous, but nothing here reads it
    // afterwards.
    return KeepStoredFileBackup(OptionsStoredFile, game.optionsKeepBackup, previous, why)
        && WriteStoredFile(OptionsStoredFile, bytes, why);
}

// For callers that do not need the reason. Neither overload clears optionsDirty, so after a direct
// call with the flag set, SaveOptionsIfDirty still writes once more.
bool SaveOptions(Game& game)
{
    std::string why;
    return SaveOptions(game, why);
}

void SaveOptionsIfDirty(Game& game)
{
    // optionsRetryTicks is 0 after a success, so the next change is written at the first call that
    // sees the flag.
    if (game.optionsDirty && SDL_GetTicks() >= game.optionsRetryTicks) {
        TrySaveOptions(game);
    }
}

void SaveOptionsAtShutdown(Game& game)
{
    // The retry time is not looked at, because a change still waiting for it would otherwise be
    // lost on exit.
    if (game.optionsDirty) {
        TrySaveOptions(game);
    }
}

const char* ControlsDeviceName(uint32_t controlsDevice)
{
    // These names go into the file and are matched by ReadControlsDevice, so renaming one would
    // make files already written fall back to the current device.
    switch (controlsDevice) {
    case 1:
        return "gamepad";
    case 2:
        return "joystick";
    default:
        return "keyboard";
    }
}
