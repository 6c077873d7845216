#include "app/ButtonLabels.h"

#include <SDL3/SDL.h>

#include "app/BindingEdit.h"
#include "gfx/FontGlyphs.h"
#include "gfx/Text.h"
#include "gfx/Utf8.h"
#include "persist/TextLookup.h"

namespace {

constexpr uint32_t DeleteCodePoint = 0x7F;

std::string Unbound()
{
    return Tr("Controls.Unbound", "UNBOUND");
}

// The prefix and the number are joined by one blank that is not part of the translated text.
std::string Numbered(const char* key, const char* englishDefault, int64_t number)
{
    return Tr(key, englishDefault) + " " + std::to_string(number);
}

// The name upper-cased for the font, or empty when there is none or the font lacks one of its
// letters (a layout may name a key in a script the font does not draw).
std::string UpperCasedIfDrawn(const char* name)
{
    if (!name || !*name) {
        return std::string();
    }
    std::string upper = ToUpperForFont(name);
    for (size_t i = 0; i < upper.size();) {
        const Utf8Step step = DecodeUtf8At(upper, i);
        const bool invalid = step.codePoint == ReplacementCodePoint && upper[i] != '?';
        // Control characters have cells in the font, but blank ones.
        const bool control = step.codePoint < ' ' || step.codePoint == DeleteCodePoint;
        if (invalid || control || !FontGlyphTable.contains(step.codePoint)) {
            return std::string();
        }
        i += step.length;
    }
    return upper;
}

} // namespace

std::string GamepadButtonLabel(int32_t button)
{
    if (button < 0 || button > LastGamepadBindingButton) {
        return Unbound();
    }
    const char* name = SDL_GetGamepadStringForButton(static_cast<SDL_GamepadButton>(button));
    if (!name || !*name) {
        return Numbered("Controls.ButtonPrefix", "BUTTON", button);
    }
    return ToUpperForFont(name);
}

std::string JoystickButtonLabel(int32_t button)
{
    if (button < 0) {
        return Unbound();
    }
    return Numbered("Controls.ButtonPrefix", "BUTTON", button);
}

uint32_t CurrentLayoutKey(uint32_t scancode)
{
    return SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode), SDL_KMOD_NONE, false);
}

std::string KeyboardKeyLabel(uint32_t scancode, KeyAtPosition layout)
{
    if (scancode < 1 || scancode > LastKeyboardBindingScancode) {
        return Unbound();
    }
    // The binding is the key's position; the player reads the key printed there.
    const SDL_Keycode key = layout(scancode);
    if (key != SDLK_UNKNOWN) {
        std::string name = UpperCasedIfDrawn(SDL_GetKeyName(key));
        if (!name.empty()) {
            return name;
        }
    }
    std::string name = UpperCasedIfDrawn(SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)));
    if (!name.empty()) {
        return name;
    }
    return Numbered("Controls.ScancodePrefix", "SCANCODE", scancode);
}
