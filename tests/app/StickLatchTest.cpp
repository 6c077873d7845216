#include <gtest/gtest.h>

#include <vector>

#include "app/KeyGroups.h"
#include "app/StickLatch.h"

namespace {

struct Step {
    int16_t value;
    uint32_t key; // expected, 0 = none
};

// Runs the axis through the values with one pair of latches.
std::vector<uint32_t> KeysFor(const std::vector<int16_t>& values)
{
    bool negative = false;
    bool positive = false;
    std::vector<uint32_t> keys;
    for (int16_t value : values) {
        keys.push_back(AxisToMenuKey(value, negative, positive, KeyLeft, KeyRight));
    }
    return keys;
}

TEST(AxisToMenuKey, SendsEachPushOnceAndRearmsOnlyNearTheCentre)
{
    const std::vector<Step> steps = {
        {32767, KeyRight},  // pushed fully right: one Right
        {32767, 0},         // held: nothing more
        {19000, 0},         // still past the press threshold
        {12000, 0},         // between the thresholds: still latched
        {19000, 0},         // so coming back out sends nothing
        {-32768, KeyLeft},  // swung straight across: Left at once
        {-19000, 0},
        {-9001, 0},         // not yet inside the re-arm range
        {-19000, 0},
        {-9000, 0},         // inside: both directions armed again
        {-19000, KeyLeft},
        {0, 0},
        {18999, 0},         // just short of the press threshold
        {19000, KeyRight},
        {9000, 0},
        {19000, KeyRight},
    };
    std::vector<int16_t> values;
    std::vector<uint32_t> expected;
    for (const Step& step : steps) {
        values.push_back(step.value);
        expected.push_back(step.key);
    }
    EXPECT_EQ(KeysFor(values), expected);
}

TEST(AxisToMenuKey, SetsAndClearsTheLatchesItOwns)
{
    bool negative = false;
    bool positive = false;
    EXPECT_EQ(AxisToMenuKey(20000, negative, positive, KeyUp, KeyDown), KeyDown);
    EXPECT_TRUE(positive);
    EXPECT_FALSE(negative);
    EXPECT_EQ(AxisToMenuKey(-20000, negative, positive, KeyUp, KeyDown), KeyUp);
    EXPECT_TRUE(negative);
    EXPECT_FALSE(positive);
    AxisToMenuKey(100, negative, positive, KeyUp, KeyDown);
    EXPECT_FALSE(negative);
    EXPECT_FALSE(positive);
}

} // namespace
