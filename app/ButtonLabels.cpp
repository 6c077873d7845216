#include "app/ButtonLabels.h"

#include <SDL3/SDL.h>

#include "app/BindingEdit.h"
#include "gfx/Text.h"
#include "persist/TextLookup.h"

namespace {

std::string Unbound()
{
    return Tr("Controls.Unbound", "UNBOUND");
}

// The prefix and the number are joined by one blank that is not part of the translated text.
std::string Numbered(const char* key, const char* englishDefault, int64_t number)
{
    return Tr(key, englishDefault) + " " + std::to_string(number);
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

std::string KeyboardKeyLabel(uint32_t scancode)
{
    if (scancode < 1 || scancode > LastKeyboardBindingScancode) {
        return Unbound();
    }
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    if (!name || !*name) {
        return Numbered("Controls.ScancodePrefix", "SCANCODE", scancode);
    }
    return ToUpperForFont(name);
}
