// What the mixer really plays, recorded by SDL's disk audio driver into a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "AudioTestSupport.h"
#include "audio/SfxQueue.h"

namespace {

// Plays music and effects through the real mixer into a raw file, then measures loudness, timing
// and pitch in the recorded samples. The constructor chooses the driver and the file before SetUp
// starts the audio, and SetUp keeps the sample format for decoding. A test lets the audio run in
// real time through Updates, then calls Recorded, which ends playback and returns one channel.
// From there on the helpers work in sample frames, with Frames converting from milliseconds.
class DiskRecording : public StartedAudio {
protected:
    DiskRecording() : StartedAudio("disk")
    {
        file_ = std::filesystem::temp_directory_path() / ("velmora-disk-" + std::to_string(getpid()) + ".raw");
        // Must be set before InitAudio opens the device, which happens later, in SetUp. The
        // process id in the name keeps test processes running side by side out of each other's
        // recording.
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, file_.c_str(), SDL_HINT_OVERRIDE);
    }
    void SetUp() override
    {
        StartedAudio::SetUp();
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        ASSERT_TRUE(MIX_GetMixerFormat(audio.mixer, &spec_));
        // Recorded decodes just these two formats, so another one has to stop the test here.
        ASSERT_TRUE(spec_.format == SDL_AUDIO_S16LE || spec_.format == SDL_AUDIO_F32LE);
    }
    void TearDown() override
    {
        // The audio is shut down before the file is removed, because the device writes to it until
        // then. After Recorded this is a repeated shutdown.
        StartedAudio::TearDown();
        SDL_ResetHint(SDL_HINT_AUDIO_DISK_OUTPUT_FILE);
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    // Shuts the audio down and gives the first channel of everything the device played.
    std::vector<float> Recorded()
    {
        // Ends the writing before the file is read. The format was copied in SetUp, so it is still
        // at hand afterwards.
        ShutdownAudio(audio, false);
        std::ifstream in(file_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t sampleBytes = spec_.format == SDL_AUDIO_S16LE ? 2 : 4;
        const size_t frameBytes = sampleBytes * size_t(spec_.channels);
        std::vector<float> left;
        // Steps by whole frames and takes the first sample of each; stereo 16-bit frames are 4
        // bytes apart. An incomplete frame at the end is dropped.
        for (size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
            if (sampleBytes == 2) {
                int16_t v;
                std::memcpy(&v, bytes.data() + at, 2);
                left.push_back(float(v) / 32768.0f);
            } else {
                float v;
                std::memcpy(&v, bytes.data() + at, 4);
                left.push_back(v);
            }
        }
        return left;
    }
    size_t Frames(double ms) const { return size_t(ms * spec_.freq / 1000.0); }
    static size_t FirstSound(const std::vector<float>& s, size_t from = 0, float threshold = 0.01f)
    {
        for (size_t i = from; i < s.size(); ++i) {
            if (std::fabs(s[i]) > threshold) {
                return i;
            }
        }
        // Silence gives the size, not a valid index, so callers check for it before measuring.
        return s.size();
    }
    static size_t LastSound(const std::vector<float>& s, float threshold = 0.01f)
    {
        // Counts down with i one above the index, so the unsigned counter stops at 0 without
        // wrapping.
        for (size_t i = s.size(); i > 0; --i) {
            if (std::fabs(s[i - 1]) > threshold) {
                return i - 1;
            }
        }
        return 0;
    }
    // Tone frequency from the sign changes in [from, from + length).
    double Hz(const std::vector<float>& s, size_t from, size_t length) const
    {
        int crossings = 0;
        for (size_t i = from + 1; i < from + length && i < s.size(); ++i) {
            crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
        }
        // A cycle has two sign changes: 64 of them in 170 ms give 32 / 0.17 = 188 Hz. The window
        // must lie inside the recording, since the division uses the full length.
        return crossings / 2.0 / (double(length) / spec_.freq);
    }

    std::filesystem::path file_;
    SDL_AudioSpec spec_{};
};

TEST_F(DiskRecording, MenuMusicFadesInFrom28PercentWithoutALoudFirstInstant)
{
    UseSinePatterns({"MENU"}, 0.8f, 2000);
    SetRoles("MENU", "MENU", "MENU", "MENU", "MENU", "MENU");
    Updates(800);
    const std::vector<float> s = Recorded();
    const size_t onset = FirstSound(s);
    ASSERT_LT(onset, s.size()) << "no music was heard";
    const float full = 0.8f * 0.5f; // the sine's amplitude at music volume 50
    // With full at 0.4 the fade starts near 0.4 x 0.28 = 0.112; the two bounds allow about 0.078
    // to 0.146.
    EXPECT_LT(Peak(s, onset, Frames(10)), full * 0.28f * 1.3f) << "the first instant is already at the faded gain";
    EXPECT_GT(Peak(s, onset, Frames(20)), full * 0.28f * 0.7f);
    // By 450 ms the 350 ms fade-in is over, so the plain level is due.
    EXPECT_NEAR(Peak(s, onset + Frames(450), Frames(200)), full, full * 0.08f);
}

TEST_F(DiskRecording, ShutdownFadesTheMusicOutAndWaitsForIt)
{
    UseSinePatterns({"MENU"}, 0.8f, 2000);
    SetRoles("MENU", "MENU", "MENU", "MENU", "MENU", "MENU");
    // Without a fade-in the music is at full level when the fade-out begins.
    audio.FadeInMs = 0;
    audio.FadeOutMs = 400;
    Updates(300);
    const uint64_t start = SDL_GetTicks();
    ShutdownAudio(audio, true);
    const uint64_t waited = SDL_GetTicks() - start;
    EXPECT_GE(waited, 300u);
    EXPECT_LE(waited, 400u + MusicFadeOutGraceMs + 50u);
    const std::vector<float> s = Recorded();
    const size_t end = LastSound(s);
    // Also keeps the unsigned subtractions below from wrapping under zero.
    ASSERT_GT(end, Frames(400));
    const float full = 0.8f * 0.5f;
    // Falling over the last 400 ms down to silence.
    const float early = Peak(s, end - Frames(390), Frames(40));
    const float middle = Peak(s, end - Frames(220), Frames(40));
    const float late = Peak(s, end - Frames(40), Frames(40));
    EXPECT_GT(early, full * 0.7f);
    EXPECT_LT(middle, early);
    EXPECT_LT(late, full * 0.25f);
}

TEST_F(DiskRecording, QueuedEffectsAreHeardAtTheEffectVolume)
{
    game.audioSettings.MusicEnabled = false;
    // Applies the switched-off music first, so that the recording holds the effects alone.
    UpdateMusic(game, audio);
    QueueSfx(game, PlayerBomb);
    PlayQueuedSfx(game, audio);
    Updates(400);
    QueueSfx(game, UiConfirm);
    PlayQueuedSfx(game, audio);
    Updates(200);
    const std::vector<float> s = Recorded();

    const size_t bomb = FirstSound(s);
    ASSERT_LT(bomb, s.size());
    EXPECT_NEAR(Peak(s, bomb, Frames(180)), 0.45f * 0.75f, 0.03f);
    EXPECT_NEAR(Hz(s, bomb, Frames(170)), 190.0, 15.0);
    EXPECT_LT(Peak(s, bomb + Frames(185), Frames(150)), 0.01f) << "the bomb lasts 180 ms";

    // The search starts 300 ms after the bomb's onset, past its 180 ms and before the second
    // effect, which is queued about 400 ms after the first.
    const size_t confirm = FirstSound(s, bomb + Frames(300));
    ASSERT_LT(confirm, s.size());
    EXPECT_NEAR(Peak(s, confirm, Frames(70)), 0.24f * 0.75f, 0.03f);
    EXPECT_NEAR(Hz(s, confirm, Frames(65)), 1220.0, 60.0);
}

} // namespace
