/*
 * Drives RequestSave on a fresh Game and reads back savePending and saveDelay. The table feeds a
 * series of delays into one Game, so a row shows how later requests act on what earlier ones left.
 * The last test moves the countdown by hand between two requests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Game.h"
#include "persist/SaveRequests.h"

namespace {

struct RequestCase {
    const char* name;
    std::vector<float> delays;
    float expectedDelay;
};

class RequestSaveTest : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestSaveTest, KeepsTheSoonerDelay)
{
    const RequestCase& c = GetParam();
    Game game;
    for (const float delay : c.delays) {
        RequestSave(game, delay);
    }
    EXPECT_TRUE(game.savePending);
    EXPECT_FLOAT_EQ(game.saveDelay, c.expectedDelay);
}

// A positive delay can shorten a positive one but not lengthen it. A delay of 0 gives way: 0 then
// 0.8 ends at 0.8, while 0.8 then 0 is due.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestSaveTest,
    testing::Values(RequestCase{"DueThenPositiveWaits", {0.0f, 0.8f}, 0.8f},
                    RequestCase{"PositiveThenDue", {0.8f, 0.0f}, 0.0f},
                    RequestCase{"LongerDoesNotLengthen", {0.3f, 0.5f}, 0.3f},
                    RequestCase{"ShorterShortens", {0.3f, 0.2f}, 0.2f},
                    RequestCase{"NegativeIsDue", {0.8f, -1.0f}, 0.0f},
                    RequestCase{"NotANumberIsDue", {0.8f, std::nanf("")}, 0.0f},
                    RequestCase{"EveryFrameKeepsCountdown", {0.8f, 0.8f, 0.8f}, 0.8f}),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST(RequestSave, RunningCountdownIsNotRestartedByTheAutosave)
{
    Game game;
    RequestSave(game, 0.8f);
    game.saveDelay = 0.25f; // part of the countdown has run
    RequestSave(game, 0.8f);
    EXPECT_FLOAT_EQ(game.saveDelay, 0.25f);
}

} // namespace
