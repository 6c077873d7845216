/*
 * Keeps edit copies of the controls and audio options in Game beside the live values, so that a
 * page can change them freely and later apply or drop them. A Begin function fills the copy and
 * sets its active flag; the Differs functions compare copy and live values and report no
 * difference while that flag is off. The audio steps write to the copy alone, so the live settings
 * stay untouched here.
 */
#include "app/OptionEdits.h"

#include <algorithm>
#include <cstdint>

#include "app/Game.h"
#include "app/OptionsRows.h"
#include "app/WrapStep.h"
#include "persist/Localization.h"

namespace {

// The sum is clamped, not wrapped: with steps of 5, 98 goes up to 100 and 3 goes down to 0.
int32_t StepVolume(int32_t volume, int step)
{
    return std::clamp(volume + VolumeStep * step, 0, MaxVolume);
}

// Index of the first listed language with the code, or -1.
int64_t LanguageIndex(const std::string& code)
{
    const auto& languages = LocalizationState.languages;
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].code == code) {
            return int64_t(i);
        }
    }
    return -1;
}

} // namespace

void BeginControlsEdit(Game& game)
{
    std::copy_n(game.keyboardBindings, BindingSlotCount, game.editKeyboardBindings);
    std::copy_n(game.gamepadBindings, BindingSlotCount, game.editGamepadBindings);
    std::copy_n(game.joystickBindings, BindingSlotCount, game.editJoystickBindings);
    game.editControlsDevice = game.ControlsDevice;
    game.controlsEditActive = true;
    // A capture left running would still take the next key, so it ends when the copy is replaced.
    game.captureActive = false;
    game.captureDevice = CaptureNone;
}

bool ControlsEditDiffers(const Game& game)
{
    if (!game.controlsEditActive) {
        return false;
    }
    return !std::equal(game.keyboardBindings, game.keyboardBindings + BindingSlotCount, game.editKeyboardBindings) ||
           !std::equal(game.gamepadBindings, game.gamepadBindings + BindingSlotCount, game.editGamepadBindings) ||
           !std::equal(game.joystickBindings, game.joystickBindings + BindingSlotCount, game.editJoystickBindings) ||
           game.editControlsDevice != game.ControlsDevice;
}

void BeginAudioEdit(Game& game)
{
    const AudioSettings& live = game.audioSettings;
    AudioSettings& edit = game.audioEdit;
    edit.MasterVolume = live.MasterVolume;
    edit.MusicVolume = live.MusicVolume;
    edit.SfxVolume = live.SfxVolume;
    edit.MusicEnabled = live.MusicEnabled;
    edit.SfxEnabled = live.SfxEnabled;
    edit.Language = NormalizeLanguageCode(live.Language);
    game.audioEditActive = true;
}

bool AudioEditDiffers(const Game& game)
{
    if (!game.audioEditActive) {
        return false;
    }
    const AudioSettings& live = game.audioSettings;
    const AudioSettings& edit = game.audioEdit;
    // Both languages are normalised, so two spellings of one code do not count as an edit.
    return edit.MasterVolume != live.MasterVolume || edit.MusicVolume != live.MusicVolume ||
           edit.SfxVolume != live.SfxVolume || edit.MusicEnabled != live.MusicEnabled ||
           edit.SfxEnabled != live.SfxEnabled ||
           NormalizeLanguageCode(edit.Language) != NormalizeLanguageCode(live.Language);
}

void ChangeAudioOption(Game& game, int step)
{
    AudioSettings& edit = game.audioEdit;
    switch (game.audioPageSelection) {
    case AudioRowMasterVolume:
        edit.MasterVolume = StepVolume(edit.MasterVolume, step);
        break;
    case AudioRowMusicVolume:
        edit.MusicVolume = StepVolume(edit.MusicVolume, step);
        break;
    case AudioRowSfxVolume:
        edit.SfxVolume = StepVolume(edit.SfxVolume, step);
        break;
    case AudioRowMusic:
        edit.MusicEnabled = !edit.MusicEnabled;
        break;
    case AudioRowSfx:
        edit.SfxEnabled = !edit.SfxEnabled;
        break;
    case AudioRowLanguage:
        CycleLanguage(edit.Language, step);
        break;
    // The page's fixed rows land here, so left and right do nothing on them.
    default:
        break;
    }
}

void CycleLanguage(std::string& language, int step)
{
    const auto& languages = LocalizationState.languages;
    if (languages.empty()) {
        return;
    }
    const int64_t n = int64_t(languages.size());
    const std::string current = NormalizeLanguageCode(language);
    int64_t i = LanguageIndex(current);
    if (i < 0) {
        // The default may be unlisted too; the max then turns -1 into the first entry. The step is
        // still taken from there, so with step 1 an unlisted code lands on the language after the
        // default.
        i = std::max<int64_t>(LanguageIndex(NormalizeLanguageCode(LocalizationState.Default)), 0);
    }
    const std::string& next = languages[size_t(WrapStep(i, step, n))].code;
    // When the only listed language is already the current one, the step comes back to it and the
    // string is left as it was.
    if (next != current) {
        language = next;
    }
}
