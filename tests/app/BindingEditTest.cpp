/*
 * Checks that setting or clearing a binding changes exactly the slot asked for, and nothing when
 * the slot or the value is out of range. The parameterised tests start from a table equal to the
 * defaults, make one call and compare all five slots. The last test does the same for clearing,
 * once for each kind of device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/BindingEdit.h"

namespace {

struct KeyboardSetCase {
    const char* name;
    uint32_t slot;
    uint32_t scancode;
    // False means that the whole table must keep its defaults.
    bool stored;
};

class SetKeyboardBindingTest : public testing::TestWithParam<KeyboardSetCase> {};

TEST_P(SetKeyboardBindingTest, StoresOnlyScancodesOfRealKeysInRealSlots)
{
    const KeyboardSetCase c = GetParam();
    // A write past the table shows under the address sanitizer.
    KeyboardBindings table = {80, 79, 224, 27, 44};
    // The cast lets a case pass a slot that has no enumerator, such as 5 in a table with slots 0
    // to 4.
    SetKeyboardBinding(table, static_cast<KeyboardAction>(c.slot), c.scancode);
    for (uint32_t i = 0; i < BindingSlotCount; ++i) {
        // The starting table must match the defaults for this to hold. For "Highest", slot 4 must
        // read 511 and the other four their default; for "PastLast", all five stay.
        const uint32_t expected = (c.stored && i == c.slot) ? c.scancode : DefaultKeyboardBindings[i];
        EXPECT_EQ(table[i], expected) << "slot " << i;
    }
}

// 1 and 511 are the ends of the accepted range, 0 and 512 their refused neighbours. "SlotPastEnd"
// uses an acceptable scancode, so only its slot can be the cause of the refusal.
INSTANTIATE_TEST_SUITE_P(Cases, SetKeyboardBindingTest,
                         testing::Values(KeyboardSetCase{"Lowest", 0, 1, true},
                                         KeyboardSetCase{"Highest", 4, 511, true},
                                         KeyboardSetCase{"Zero", 2, 0, false},
                                         KeyboardSetCase{"PastLast", 1, 512, false},
                                         KeyboardSetCase{"SlotPastEnd", 5, 26, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ControllerSetCase {
    const char* name;
    bool joystick;
    uint32_t slot;
    int32_t button;
    bool stored;
};

class SetControllerBindingTest : public testing::TestWithParam<ControllerSetCase> {};

TEST_P(SetControllerBindingTest, GamepadKeepsItsButtonRangeJoystickTakesAnyButton)
{
    const ControllerSetCase c = GetParam();
    // Joystick cases start from the gamepad defaults too, so one expectation serves both setters.
    ControllerBindings table = {0, 2, 3, 0, 1};
    const auto slot = static_cast<ControllerAction>(c.slot);
    if (c.joystick) {
        SetJoystickBinding(table, slot, c.button);
    } else {
        SetGamepadBinding(table, slot, c.button);
    }
    for (uint32_t i = 0; i < BindingSlotCount; ++i) {
        // In "PadSouth" slot 4 goes from 1 to 0, which shows that button 0 is a real binding,
        // unlike scancode 0.
        const int32_t expected = (c.stored && i == c.slot) ? c.button : DefaultGamepadBindings[i];
        EXPECT_EQ(table[i], expected) << "slot " << i;
    }
}

// Gamepad buttons end at 25, so 26 is refused, while the joystick setter accepts 200. Both setters
// refuse slot 5.
INSTANTIATE_TEST_SUITE_P(Cases, SetControllerBindingTest,
                         testing::Values(ControllerSetCase{"PadSouth", false, 4, 0, true},
                                         ControllerSetCase{"PadLastButton", false, 0, 25, true},
                                         ControllerSetCase{"PadPastLastButton", false, 0, 26, false},
                                         ControllerSetCase{"PadEventMaximum", false, 0, 255, false},
                                         ControllerSetCase{"PadNegative", false, 1, -1, false},
                                         ControllerSetCase{"PadSlotPastEnd", false, 5, 3, false},
                                         ControllerSetCase{"StickHighButton", true, 2, 200, true},
                                         ControllerSetCase{"StickSlotPastEnd", true, 5, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClearBinding, UnbindsRealSlotsOnly)
{
    KeyboardBindings keys = {80, 79, 224, 27, 44};
    ClearKeyboardBinding(keys, KeyboardAction::Heal);
    // The second call must leave no trace: comparing the whole table also shows that no
    // neighbouring slot was cleared.
    ClearKeyboardBinding(keys, static_cast<KeyboardAction>(5));
    const uint32_t expectedKeys[BindingSlotCount] = {80, 79, 224, 27, UnboundKey};
    EXPECT_TRUE(std::equal(keys, keys + BindingSlotCount, expectedKeys));

    ControllerBindings pad = {0, 2, 3, 0, 1};
    ClearGamepadBinding(pad, ControllerAction::Confirm);
    ClearGamepadBinding(pad, static_cast<ControllerAction>(5));
    const int32_t expectedPad[BindingSlotCount] = {0, 2, 3, UnboundButton, 1};
    EXPECT_TRUE(std::equal(pad, pad + BindingSlotCount, expectedPad));

    // These values differ from the gamepad's, and the first slot is cleared this time, where the
    // keyboard part clears the last.
    ControllerBindings stick = {0, 1, 2, 0, 3};
    ClearJoystickBinding(stick, ControllerAction::Fire);
    ClearJoystickBinding(stick, static_cast<ControllerAction>(7));
    const int32_t expectedStick[BindingSlotCount] = {UnboundButton, 1, 2, 0, 3};
    EXPECT_TRUE(std::equal(stick, stick + BindingSlotCount, expectedStick));
}

} // namespace
