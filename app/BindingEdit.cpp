/*
 * Changes single entries of the keyboard, gamepad and joystick tables. The slot enum is cast to an
 * unsigned index and checked by SlotExists before the array is touched, so a slot number outside
 * the table leaves it unchanged, and the caller is not told.
 */
#include "app/BindingEdit.h"

namespace {

// Slots arrive from u32 fields of the Game record, so they are checked before use.
bool SlotExists(uint32_t slot)
{
    return slot < uint32_t(BindingSlotCount);
}

} // namespace

void SetKeyboardBinding(KeyboardBindings& table, KeyboardAction slot, uint32_t scancode)
{
    const uint32_t index = static_cast<uint32_t>(slot);
    // Scancode 0 is refused because it means unbound, so unbinding goes through
    // ClearKeyboardBinding; 511 is stored and 512 is ignored.
    if (SlotExists(index) && scancode >= 1 && scancode <= LastKeyboardBindingScancode) {
        table[index] = scancode;
    }
}

void SetGamepadBinding(ControllerBindings& table, ControllerAction slot, int32_t button)
{
    const uint32_t index = static_cast<uint32_t>(slot);
    if (SlotExists(index) && button >= 0 && button <= LastGamepadBindingButton) {
        table[index] = button;
    }
}

void SetJoystickBinding(ControllerBindings& table, ControllerAction slot, int32_t button)
{
    const uint32_t index = static_cast<uint32_t>(slot);
    // The button is not range-checked, so -1 is stored as well and leaves the slot unbound.
    if (SlotExists(index)) {
        table[index] = button;
    }
}

void ClearKeyboardBinding(KeyboardBindings& table, KeyboardAction slot)
{
    const uint32_t index = static_cast<uint32_t>(slot);
    if (SlotExists(index)) {
        table[index] = UnboundKey;
    }
}

void ClearGamepadBinding(ControllerBindings& table, ControllerAction slot)
{
    const uint32_t index = static_cast<uint32_t>(slot);
    if (SlotExists(index)) {
        table[index] = UnboundButton;
    }
}

void ClearJoystickBinding(ControllerBindings& table, ControllerAction slot)
{
    const uint32_t index = static_cast<uint32_t>(slot);
    if (SlotExists(index)) {
        table[index] = UnboundButton;
    }
}
