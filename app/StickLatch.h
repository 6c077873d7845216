#pragma once
#include <cstdint>

// A stick at or past this sends one menu key.
constexpr int32_t MenuPressThreshold = 19000;
// A stick back within this range may send again.
constexpr int32_t MenuRearmThreshold = 9000;

// Latch order of InputDevices::gamepadStickLatch and joystickAxisLatch.
enum StickLatchSlot : int { LatchLeft = 0, LatchRight = 1, LatchUp = 2, LatchDown = 3 };

// Turns one axis value into a menu key (0 for none), sending each direction once until the stick comes back.
uint32_t AxisToMenuKey(int16_t value, bool& negativeLatch, bool& positiveLatch, uint32_t negativeKey,
                       uint32_t positiveKey);
