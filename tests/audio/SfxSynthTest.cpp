/*
 * Checks the arithmetic behind the sounds: the synthesizer that turns a tone definition into
 * interleaved float samples, and the volume functions that turn slider percents into gains. The
 * tests call these functions directly and measure the returned values, so neither a mixer nor a
 * device is involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Game.h"
#include "audio/AudioVolume.h"
#include "audio/SfxSynth.h"

namespace {

TEST(SfxSynth, UiMoveStartsAndEndsSilentAtTheMixerRate)
{
    const std::vector<float> samples = SynthesizeSfx(SfxTable[UiMove], 44100, 2);
    // 45 ms at 44100 Hz is 1984.5 frames, cut to 1984, with two samples each. The first and last
    // frames are exactly zero, so the sound neither starts nor stops with a jump.
    ASSERT_EQ(samples.size(), 1984u * 2);
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_EQ(samples[1], 0.0f);
    EXPECT_EQ(samples[samples.size() - 2], 0.0f);
    EXPECT_EQ(samples.back(), 0.0f);
}

TEST(SfxSynth, EveryToneHasItsLengthPeakAndPitch)
{
    for (const SfxDef& def : SfxTable) {
        SCOPED_TRACE(int(def.id));
        const std::vector<float> s = SynthesizeSfx(def, 44100, 1);
        ASSERT_EQ(int64_t(s.size()), 44100 * def.durationMs / 1000);
        float peak = 0.0f;
        int crossings = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            // Zero counts as positive here, so a sample that lands on zero is not counted as two
            // sign changes.
            crossings += i > 0 && (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
        }
        EXPECT_LE(peak, def.amplitude + 1e-6f);
        EXPECT_GT(peak, def.amplitude * 0.95f);
        // Two sign changes per period.
        const double hz = crossings / 2.0 / (double(s.size()) / 44100.0);
        // The flat 12 Hz covers short tones: one miscounted change in 45 ms moves the result by
        // 0.5 / 0.045, about 11 Hz.
        EXPECT_NEAR(hz, def.frequencyHz, def.frequencyHz * 0.05 + 12.0);
    }
}

TEST(SfxSynth, ChannelsRepeatTheSampleAndZeroChannelsGiveOne)
{
    const std::vector<float> stereo = SynthesizeSfx(SfxTable[Item], 48000, 2);
    for (size_t i = 0; i < stereo.size(); i += 2) {
        ASSERT_EQ(stereo[i], stereo[i + 1]) << i;
    }
    EXPECT_EQ(SynthesizeSfx(SfxTable[Item], 48000, 0).size(), size_t(48000 * 110 / 1000));
}

TEST(SfxSynth, NothingToMakeGivesNoBuffer)
{
    EXPECT_TRUE(SynthesizeSfx(SfxTable[UiMove], 0, 2).empty());
    EXPECT_TRUE(SynthesizeSfx(SfxDef{0, 0, 0.5f, 100}, 44100, 2).empty());
    EXPECT_TRUE(SynthesizeSfx(SfxDef{0, 440, 0.5f, 0}, 44100, 2).empty());
    EXPECT_TRUE(SynthesizeSfx(SfxDef{0, 440, 0.5f, 9}, 100, 2).empty()); // 100 * 9 ms is below one frame
    // The frame count is a whole-number division: 100 * 10 / 1000 gives exactly one frame, the
    // shortest sound that yields a buffer.
    EXPECT_EQ(SynthesizeSfx(SfxDef{0, 440, 0.5f, 10}, 100, 1).size(), 1u);
}

TEST(SfxSynth, AmplitudeIsClampedToOne)
{
    float peak = 0.0f;
    for (float s : SynthesizeSfx(SfxDef{0, 440, 3.0f, 100}, 44100, 1)) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    // The lower bound shows that an amplitude of 3 is played at full level, not rejected.
    EXPECT_GT(peak, 0.99f);
}

TEST(AudioVolume, MixAndPercentArithmetic)
{
    struct Case {
        int32_t master, channel, mixed;
    };
    // Inputs outside 0 to 100 are clamped and fractions are cut: 75 * 75 / 100 = 56.25 gives 56,
    // and 99 * 99 / 100 = 98.01 gives 98.
    for (const Case c : {Case{100, 50, 50}, Case{75, 75, 56}, Case{-5, 50, 0}, Case{200, 100, 100}, Case{0, 100, 0},
                         Case{99, 99, 98}}) {
        EXPECT_EQ(MixVolume(c.master, c.channel), c.mixed) << c.master << " x " << c.channel;
    }
    // The product of these two does not fit in 32 bits, so multiplying them as they come would
    // overflow.
    EXPECT_EQ(MixVolume(INT32_MAX, INT32_MAX), 100);
    EXPECT_FLOAT_EQ(PercentToGain(56), 0.56f);
    EXPECT_FLOAT_EQ(PercentToGain(-3), 0.0f);
    EXPECT_FLOAT_EQ(PercentToGain(140), 1.0f);
}

TEST(AudioVolume, SwitchesSilenceTheirChannelWhateverTheSliders)
{
    Game game;
    game.audioSettings.MasterVolume = 80;
    game.audioSettings.MusicVolume = 50;
    game.audioSettings.SfxVolume = 75;
    EXPECT_EQ(EffectiveMusicVolume(game), 40);
    EXPECT_EQ(EffectiveSfxVolume(game), 60);
    game.audioSettings.MusicEnabled = false;
    EXPECT_EQ(EffectiveMusicVolume(game), 0);
    EXPECT_EQ(EffectiveSfxVolume(game), 60);
    game.audioSettings.SfxEnabled = false;
    EXPECT_EQ(EffectiveSfxVolume(game), 0);
}

} // namespace
