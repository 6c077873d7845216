// The loudness meter the music is levelled with, on tones whose figures are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "music/Loudness.h"

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

struct Tone {
    double hz;
    double left;
    double right;
};

struct LevelCase {
    const char* name;
    size_t frames;
    std::vector<Tone> tones;
    double rmsDb;    // A-weighted; NAN: not checked
    double peakDb;   // NAN: not checked
    double presence; // share above 1 kHz
};

// A full-scale sine has a mean square of 1/2: -3.01 dB. The weights are the standard's table
// values at its nominal frequencies, to a tenth of a decibel.
const LevelCase Cases[] = {
    {"OneKilohertzIsUnweighted", 88200, {{1000, 1, 1}}, -3.01, NAN, 0.0},
    {"OneChannelAloneCountsHalf", 88200, {{1000, 1, 0}}, -6.02, NAN, 0.0},
    {"LowHumIsHeardFaintly", 88200, {{63, 1, 1}}, -3.01 - 26.2, NAN, 0.0},
    {"HundredHertz", 88200, {{100, 1, 1}}, -3.01 - 19.1, NAN, 0.0},
    {"FiveHundredHertz", 88200, {{500, 1, 1}}, -3.01 - 3.2, NAN, 0.0},
    {"TwoKilohertzIsLifted", 88200, {{2000, 1, 1}}, -3.01 + 1.2, NAN, 1.0},
    {"FourKilohertz", 88200, {{4000, 1, 1}}, -3.01 + 1.0, NAN, 1.0},
    {"TenKilohertz", 88200, {{10000, 1, 1}}, -3.01 - 2.5, NAN, 1.0},
    {"HalfAmplitudePeak", 88200, {{441, 0.5, 0.5}}, NAN, -6.02, 0.0},
    {"EqualTonesAroundTheEdgeSplitTheEnergy", 88200, {{500, 1, 1}, {2000, 1, 1}}, NAN, NAN, 0.5},
    {"QuieterUpperTone", 88200, {{500, 1, 1}, {2000, 0.5, 0.5}}, NAN, NAN, 0.2},
    // 4409 frames, a prime: 100 cycles are 1000.23 Hz.
    {"LoopOfPrimeLength", 4409, {{100.0 * Rate / 4409, 1, 1}}, -3.01, NAN, 1.0},
};

void PrintTo(const LevelCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoopLevelsOfTones : public testing::TestWithParam<LevelCase> {};

TEST_P(LoopLevelsOfTones, Measure)
{
    const LevelCase& c = GetParam();
    std::vector<float> samples(c.frames * 2, 0.0f);
    for (size_t f = 0; f < c.frames; ++f) {
        for (const Tone& tone : c.tones) {
            const double s = std::sin(2.0 * Pi * tone.hz * double(f) / Rate);
            samples[f * 2] += float(tone.left * s);
            samples[f * 2 + 1] += float(tone.right * s);
        }
    }
    const LoopLevels levels = MeasureLoop(samples, 2, Rate);
    if (!std::isnan(c.rmsDb)) {
        EXPECT_NEAR(levels.aWeightedRmsDb, c.rmsDb, 0.06);
    }
    if (!std::isnan(c.peakDb)) {
        EXPECT_NEAR(levels.peakDb, c.peakDb, 0.01);
    }
    EXPECT_NEAR(levels.presenceShare, c.presence, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopLevelsOfTones, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(LoopLevels, SilenceHasNoLevel)
{
    const LoopLevels levels = MeasureLoop(std::vector<float>(2000, 0.0f), 2, Rate);
    EXPECT_TRUE(std::isinf(levels.aWeightedRmsDb) && levels.aWeightedRmsDb < 0);
    EXPECT_TRUE(std::isinf(levels.peakDb) && levels.peakDb < 0);
    EXPECT_EQ(levels.presenceShare, 0.0);
}

} // namespace
