// The composed music as the game ships it, decoded back to samples.
#include <gtest/gtest.h>

#include <SDL3_mixer/SDL_mixer.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "persist/Storage.h"

namespace {

constexpr int Rate = 44100;

// Interleaved stereo floats at 44100 Hz, or empty when the file cannot be decoded.
std::vector<float> Decode(const std::string& relativePath)
{
    return DecodeShippedFile(relativePath);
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
    void SetUp() override
    {
        ASSERT_TRUE(MIX_Init()) << SDL_GetError();
        ASSERT_TRUE(LoadTitleStorageIni("Music/MusicPatterns.ini", document));
        for (const qorINI::qorINISection& section : document.sections) {
            if (section.name.rfind("Pattern.", 0) == 0) {
                names.push_back(section.name.substr(8));
            }
        }
        ASSERT_EQ(names.size(), 11u);
    }
    void TearDown() override { MIX_Quit(); }
    std::string File(const std::string& name) const { return document.GetValue("Pattern." + name, "FileName", ""); }
    std::string Next(const std::string& name) const
    {
        return document.GetValue("Pattern." + name, "NextPatternName", "");
    }

    qorINI::qorINIStream document;
    std::vector<std::string> names;
};

TEST_F(ShippedMusicFiles, EveryPatternLoopsWithoutASeamAndIntoItsSuccessor)
{
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<float> s = Decode(File(name));
        ASSERT_GT(s.size(), size_t(Rate));
        const std::vector<float> next = Decode(File(Next(name)));
        ASSERT_FALSE(next.empty());
        float peak = 0.0f;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f) << "the pattern is heard";
        EXPECT_LT(peak, 1.0f) << "and does not clip";
        // The last frame leads into the first, of itself and of its successor: a jump there
        // would be a click at every wrap.
        const float seam = 0.2f * LargestStep(s);
        for (int c = 0; c < 2; ++c) {
            EXPECT_LT(std::fabs(s[s.size() - 2 + size_t(c)] - s[size_t(c)]), seam) << "channel " << c;
            EXPECT_LT(std::fabs(s[s.size() - 2 + size_t(c)] - next[size_t(c)]), seam) << "into " << Next(name);
        }
    }
}

TEST_F(ShippedMusicFiles, MusicThatCanPlayWhenAPowerStartsIsAtMostABar)
{
    for (const std::string& name : names) {
        const double seconds = double(Decode(File(name)).size() / 2) / Rate;
        SCOPED_TRACE(name + " lasts " + std::to_string(seconds) + " s");
        const bool duringPlay = name.rfind("MENU", 0) != 0 && name != "GAMEOVER";
        if (duringPlay) {
            EXPECT_LE(seconds, 2.0);
        }
        EXPECT_GE(seconds, 1.5);
    }
    // Whole bars: 120 beats per minute for play and water, 140 for the powers.
    EXPECT_EQ(Decode(File("GAMEPLAY")).size() / 2, 88200u);
    EXPECT_EQ(Decode(File("WATER_B")).size() / 2, 88200u);
    EXPECT_EQ(Decode(File("INVINCIBILITY")).size() / 2, 75600u);
}

} // namespace
