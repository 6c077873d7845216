// The composed music as the game ships it, decoded back to samples.
#include <gtest/gtest.h>

#include <SDL3_mixer/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "AudioTestSupport.h"
#include "music/Loudness.h"
#include "persist/Storage.h"

namespace {

constexpr int Rate = 44100;
constexpr size_t FramesPerMs = Rate / 1000;

// Quieter than this on both channels is silence: -66 dBFS.
constexpr float SilentBelow = 0.0005f;

bool SilentFrame(const std::vector<float>& s, size_t frame)
{
    return std::fabs(s[frame * 2]) < SilentBelow && std::fabs(s[frame * 2 + 1]) < SilentBelow;
}

// Where a pattern is silent: at its start, at its end, and its longest silence in between (a rest).
struct Silences {
    size_t head = 0;
    size_t tail = 0;
    size_t longestInside = 0;
};

Silences SilencesOf(const std::vector<float>& s)
{
    const size_t frames = s.size() / 2;
    Silences result;
    SilentEnds(frames, [&](size_t f) { return SilentFrame(s, f); }, result.head, result.tail);
    size_t run = 0;
    for (size_t f = result.head; f < frames - result.tail; ++f) {
        run = SilentFrame(s, f) ? run + 1 : 0;
        result.longestInside = std::max(result.longestInside, run);
    }
    return result;
}

// The longest run of frames from which the next 5 ms stay 20 dB or more under `meanSquare`, over
// the frames [first, last) of `s`: a place where the music all but stops.
size_t LongestDip(const std::vector<float>& s, size_t first, size_t last, double meanSquare)
{
    constexpr size_t Window = 5 * FramesPerMs;
    const auto energy = [&](size_t f) {
        return (double(s[f * 2]) * s[f * 2] + double(s[f * 2 + 1]) * s[f * 2 + 1]) / 2.0;
    };
    double sum = 0.0;
    for (size_t f = first; f < first + Window; ++f) {
        sum += energy(f);
    }
    size_t run = 0;
    size_t longest = 0;
    for (size_t f = first; f + Window <= last; ++f) {
        run = sum < 0.01 * meanSquare * Window ? run + 1 : 0;
        longest = std::max(longest, run);
        if (f + Window < last) {
            sum += energy(f + Window) - energy(f);
        }
    }
    return longest;
}

double MeanSquare(const std::vector<float>& s)
{
    double sum = 0.0;
    for (float v : s) {
        sum += double(v) * v;
    }
    return sum / double(s.size());
}

double Ms(size_t frames)
{
    return 1000.0 * double(frames) / Rate;
}

// Largest step between neighbouring samples of one channel inside the file.
float LargestStep(const std::vector<float>& s)
{
    float step = 0.0f;
    for (size_t i = 2; i < s.size(); ++i) {
        step = std::max(step, std::fabs(s[i] - s[i - 2]));
    }
    return step;
}

class ShippedMusicFiles : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(MIX_Init()) << SDL_GetError();
        ASSERT_TRUE(LoadTitleStorageIni("Music/MusicPatterns.ini", document));
        for (const qorINI::qorINISection& section : document.sections) {
            if (section.name.rfind("Pattern.", 0) == 0) {
                const std::string name = section.name.substr(8);
                names.push_back(name);
                samples[name] = DecodeShippedFile(File(name));
            }
        }
    }
    static void TearDownTestSuite()
    {
        MIX_Quit();
        names.clear();
        samples.clear();
    }
    void SetUp() override
    {
        ASSERT_EQ(names.size(), 11u);
        for (const std::string& name : names) {
            ASSERT_GT(samples[name].size(), size_t(Rate)) << name;
        }
    }
    static std::string File(const std::string& name)
    {
        return document.GetValue("Pattern." + name, "FileName", "");
    }
    static std::string Next(const std::string& name)
    {
        return document.GetValue("Pattern." + name, "NextPatternName", "");
    }

    static inline qorINI::qorINIStream document;
    static inline std::vector<std::string> names;
    static inline std::map<std::string, std::vector<float>> samples;
};

TEST_F(ShippedMusicFiles, AnyPatternFollowsAnyOtherOrItselfWithoutASeam)
{
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = samples[name];
        // Every note still sounding has faded to a whisper within the last millisecond: a note cut
        // at the edge would click at every join, whatever follows.
        EXPECT_LT(Peak(s, s.size() - 2 * FramesPerMs, 2 * FramesPerMs), 0.1f * Peak(s, 0, s.size())) << "the last millisecond";
        // The last frame leads into the first of any pattern that a switch can start, of its
        // successor and of itself: a jump there, large beside the steps of the music that
        // follows, would be a click.
        for (const std::string& following : names) {
            const std::vector<float>& head = samples[following];
            const float seam = 0.2f * LargestStep(head);
            for (size_t c = 0; c < 2; ++c) {
                EXPECT_LT(std::fabs(s[s.size() - 2 + c] - head[c]), seam) << "into " << following << ", channel " << c;
            }
        }
        EXPECT_NE(std::find(names.begin(), names.end(), Next(name)), names.end()) << "its successor is shipped";
    }
}

TEST_F(ShippedMusicFiles, EveryJoinIsSilentForAtMostAFewMilliseconds)
{
    // A join is exact to the frame, so the silence heard there is the end of one file and the
    // start of the next. Each note fades out over the last few milliseconds before the edge and the
    // next attacks within a few; the joins measure up to about 3 ms, and more than 10 ms would
    // be heard as a gap in a held chord or a run of sixteenths.
    constexpr size_t JoinSilenceMaxFrames = 10 * FramesPerMs;
    std::map<std::string, Silences> silences;
    std::printf("%-16s %10s %10s %14s\n", "pattern", "start ms", "end ms", "longest rest ms");
    for (const std::string& name : names) {
        silences[name] = SilencesOf(samples[name]);
        const Silences& s = silences[name];
        std::printf("%-16s %10.1f %10.1f %14.1f\n", name.c_str(), Ms(s.head), Ms(s.tail), Ms(s.longestInside));
    }
    for (const std::string& name : names) {
        for (const std::string& following : names) {
            const size_t join = silences[name].tail + silences[following].head;
            EXPECT_LE(join, JoinSilenceMaxFrames) << name << " into " << following << ": " << Ms(join) << " ms";
        }
        std::printf("%-16s into itself %.1f ms, into %s %.1f ms\n", name.c_str(),
                    Ms(silences[name].tail + silences[name].head), Next(name).c_str(),
                    Ms(silences[name].tail + silences[Next(name)].head));
    }
}

TEST_F(ShippedMusicFiles, NoJoinFallsQuietForLongerThanTheMusicsOwnRests)
{
    // A chord held to the edge goes on into the next pattern; a join where the music dies away
    // for longer than it ever does inside the two patterns is a limp at every join, even when
    // it never quite falls silent.
    constexpr size_t Around = 300 * FramesPerMs;
    constexpr size_t EdgeFrames = 5 * FramesPerMs; // the fade at the edge and the next onset
    std::map<std::string, size_t> inside;
    for (const std::string& name : names) {
        const std::vector<float>& s = samples[name];
        inside[name] = LongestDip(s, Around, s.size() / 2 - Around, MeanSquare(s));
    }
    for (const std::string& name : names) {
        const std::vector<float>& s = samples[name];
        for (const std::string& following : names) {
            std::vector<float> join(s.end() - 2 * Around, s.end());
            join.insert(join.end(), samples[following].begin(), samples[following].begin() + 2 * Around);
            const double level = std::min(MeanSquare(s), MeanSquare(samples[following]));
            const size_t dip = LongestDip(join, 0, join.size() / 2, level);
            EXPECT_LE(dip, std::max(inside[name], inside[following]) + EdgeFrames)
                << name << " into " << following << ": " << Ms(dip) << " ms, inside " << Ms(inside[name]) << " and "
                << Ms(inside[following]) << " ms";
            if (following == Next(name) || following == name) {
                std::printf("%-16s into %-16s dips %5.1f ms, inside %5.1f and %5.1f ms\n", name.c_str(),
                            following.c_str(), Ms(dip), Ms(inside[name]), Ms(inside[following]));
            }
        }
    }
}

TEST_F(ShippedMusicFiles, EveryPatternSoundsFromItsFirstFrames)
{
    // A join is exact to the frame: silence at a pattern's start would be a gap in the music.
    for (const std::string& name : names) {
        const std::vector<float>& s = samples[name];
        EXPECT_GT(Peak(s, 0, 2 * 5 * FramesPerMs), 0.1f * Peak(s, 0, s.size())) << name << ": the first 5 ms";
    }
}

TEST_F(ShippedMusicFiles, EveryPatternPlaysAtOneLoudnessWithPeaksBelowFullScale)
{
    double quietest = 0.0;
    double loudest = -200.0;
    std::printf("%-16s %12s %10s %14s\n", "pattern", "dB(A) RMS", "peak dB", "above 1 kHz");
    for (const std::string& name : names) {
        const LoopLevels levels = MeasureLoop(samples[name], 2, Rate);
        std::printf("%-16s %12.2f %10.2f %13.1f%%\n", name.c_str(), levels.aWeightedRmsDb, levels.peakDb,
                    100.0 * levels.presenceShare);
        EXPECT_GT(levels.aWeightedRmsDb, -40.0) << name << " is heard";
        // Room for a resampler's overshoot on the way to the speakers.
        EXPECT_LT(levels.peakDb, -0.5) << name;
        quietest = std::min(quietest, levels.aWeightedRmsDb);
        loudest = std::max(loudest, levels.aWeightedRmsDb);
    }
    // No pattern jumps out or drops away when the music changes.
    EXPECT_LE(loudest - quietest, 1.5);
}

TEST_F(ShippedMusicFiles, GameOverLineReachesAboveOneKilohertz)
{
    // Small speakers give little below 500 Hz: a line with nothing above 1 kHz turns to mud there.
    EXPECT_GT(MeasureLoop(samples["GAMEOVER"], 2, Rate).presenceShare, 0.03);
}

TEST_F(ShippedMusicFiles, MusicThatCanPlayWhenAPowerStartsIsAtMostABar)
{
    for (const std::string& name : names) {
        const double seconds = double(samples[name].size() / 2) / Rate;
        SCOPED_TRACE(name + " lasts " + std::to_string(seconds) + " s");
        const bool duringPlay = name.rfind("MENU", 0) != 0 && name != "GAMEOVER";
        if (duringPlay) {
            EXPECT_LE(seconds, 2.0);
        }
        EXPECT_GE(seconds, 1.5);
    }
    // Whole bars: 120 beats per minute for play and water, 140 for the powers.
    EXPECT_EQ(samples["GAMEPLAY"].size() / 2, 88200u);
    EXPECT_EQ(samples["WATER_B"].size() / 2, 88200u);
    EXPECT_EQ(samples["INVINCIBILITY"].size() / 2, 75600u);
}

} // namespace
