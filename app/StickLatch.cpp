/*
 * Turns stick movement into single menu key presses, using two latches per axis that the caller
 * keeps between calls.
 */
#include "app/StickLatch.h"

// With positive values, 20000 sends the key, 12000 keeps the latch, 20000 again sends nothing, and
// 8000 clears it for the next press.
uint32_t AxisToMenuKey(int16_t value, bool& negativeLatch, bool& positiveLatch, uint32_t negativeKey,
                       uint32_t positiveKey)
{
    if (value <= -MenuPressThreshold) {
        if (negativeLatch) {
            return 0;
        }
        negativeLatch = true;
        // A direct swing to the other side frees the opposite direction without passing the
        // centre.
        positiveLatch = false;
        return negativeKey;
    }
    if (value >= MenuPressThreshold) {
        if (positiveLatch) {
            return 0;
        }
        positiveLatch = true;
        negativeLatch = false;
        return positiveKey;
    }
    // Between the two thresholds the latches hold, so a wobbling stick does not repeat.
    if (value >= -MenuRearmThreshold && value <= MenuRearmThreshold) {
        negativeLatch = false;
        positiveLatch = false;
    }
    return 0;
}
