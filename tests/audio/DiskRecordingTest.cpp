// What the mixer really plays, recorded by SDL's disk audio driver into a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <tuple>

#include "AudioTestSupport.h"
#include "HeardMusic.h"
#include "app/Game.h"
#include "audio/SfxQueue.h"

namespace {

// Plays music and effects through the started runtime on the disk driver, then reads the raw file
// back and measures loudness, pitch, sample steps and gaps in it. The output file is named before
// SetUp starts the audio, and the recording is read only after the audio has been shut down, so a
// test does all its playing first. Mark notes positions while the audio still runs, and these
// later index into the samples read back. ToneRecording builds on this with calculated sine tones,
// so that a recorded sample can be compared with the value it should have.
class DiskRecording : public StartedAudio {
protected:
    DiskRecording() : StartedAudio("disk")
    {
        // The process id keeps test programs running at the same time from writing to one file.
        file_ = std::filesystem::temp_directory_path() / ("velmora-disk-" + std::to_string(getpid()) + ".raw");
        // Has to be set before SetUp runs InitAudio, because the driver takes its file name when
        // the device opens.
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, file_.c_str(), SDL_HINT_OVERRIDE);
    }
    void SetUp() override
    {
        StartedAudio::SetUp();
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        ASSERT_TRUE(MIX_GetMixerFormat(audio.mixer, &spec_));
        // Recorded tells samples apart by size alone, two bytes as integers and anything else as
        // floats, so no other format may get through.
        ASSERT_TRUE(spec_.format == SDL_AUDIO_S16LE || spec_.format == SDL_AUDIO_F32LE);
    }
    void TearDown() override
    {
        // Comes before the removal so that the device has finished with the file. After a test
        // that called Recorded or RecordedLsb this is a further ShutdownAudio on the same runtime,
        // which therefore has to accept repeated calls.
        StartedAudio::TearDown();
        SDL_ResetHint(SDL_HINT_AUDIO_DISK_OUTPUT_FILE);
        std::error_code ignored;
        // The error_code overload keeps a missing file from throwing out of the teardown.
        std::filesystem::remove(file_, ignored);
    }
    // Shuts the audio down and gives the first channel of everything the device played.
    std::vector<float> Recorded()
    {
        // Ends the playback first, so that the file is complete when it is read; nothing can be
        // played after this call.
        ShutdownAudio(audio, false);
        std::ifstream in(file_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t sampleBytes = spec_.format == SDL_AUDIO_S16LE ? 2 : 4;
        const size_t frameBytes = sampleBytes * size_t(spec_.channels);
        std::vector<float> left;
        // Steps by whole frames and takes the sample at the start of each, the first channel; an
        // incomplete frame at the end is dropped. In 16-bit stereo a frame is 4 bytes, in float
        // stereo 8.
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
    // Shuts the audio down and gives the first channel of everything the device played, in 16 bits.
    std::vector<int16_t> RecordedLsb()
    {
        ShutdownAudio(audio, false);
        EXPECT_EQ(spec_.format, SDL_AUDIO_S16LE);
        return RecordedLeft(file_);
    }
    // The frames recorded so far: what the device played before this moment.
    size_t Mark() const
    {
        std::error_code error;
        const uintmax_t bytes = std::filesystem::file_size(file_, error);
        // Four bytes are one frame of 16-bit stereo, so the result is only a frame index in that
        // format. A file that cannot be measured counts as 0 frames.
        return error ? 0 : size_t(bytes / 4);
    }
    // Updates once a game frame, as the frame loop does.
    void GameFrames(uint64_t ms)
    {
        // Counts nominal frames, not real time: 300 ms gives 19 rounds of 16 ms, at least 304 ms
        // of sleep plus the updates.
        for (uint64_t t = 0; t < ms; t += FrameMs) {
            UpdateMusic(game, audio);
            SDL_Delay(FrameMs);
        }
    }
    size_t Frames(double ms) const { return size_t(ms * spec_.freq / 1000.0); }
    double Ms(size_t frames) const { return 1000.0 * double(frames) / double(spec_.freq); }
    static size_t FirstSound(const std::vector<float>& s, size_t from = 0, float threshold = 0.01f)
    {
        for (size_t i = from; i < s.size(); ++i) {
            if (std::fabs(s[i]) > threshold) {
                return i;
            }
        }
        // The size of the recording means that nothing was heard; callers check for it before
        // using the index.
        return s.size();
    }
    static size_t LastSound(const std::vector<float>& s, float threshold = 0.01f)
    {
        // Runs one above the sample it looks at, so that the unsigned index never goes below zero.
        // A silent recording gives 0.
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
        // A sine changes sign twice a period. For example, 64 changes in 170 ms are 32 periods,
        // about 188 Hz, and one change more or less moves that by about 3 Hz. The window must lie
        // inside the recording, because the full length is divided by even where samples ran out.
        return crossings / 2.0 / (double(length) / spec_.freq);
    }

    static constexpr uint64_t FrameMs = 16;
    std::filesystem::path file_;
    SDL_AudioSpec spec_{};
};

TEST_F(DiskRecording, MenuMusicFadesInFrom28PercentWithoutALoudFirstInstant)
{
    UseSinePatterns({"MENU"}, 0.8f, 2000);
    // With one pattern in every role, the menu tone plays whichever role is chosen.
    SetRoles("MENU", "MENU", "MENU", "MENU", "MENU", "MENU");
    Updates(800);
    const std::vector<float> s = Recorded();
    const size_t onset = FirstSound(s);
    ASSERT_LT(onset, s.size()) << "no music was heard";
    const float full = 0.8f * 0.5f; // the sine's amplitude at music volume 50
    // Full amplitude is 0.4, so a start at 28 percent peaks near 0.112 and must stay below about
    // 0.146. Ten milliseconds hold two periods of the 220 Hz sine, enough to contain a peak.
    EXPECT_LT(Peak(s, onset, Frames(10)), full * 0.28f * 1.3f) << "the first instant is already at the faded gain";
    EXPECT_GT(Peak(s, onset, Frames(20)), full * 0.28f * 0.7f);
    // The window ends 650 ms after the onset, which leaves room within the 800 ms of updates for
    // the music to start late.
    EXPECT_NEAR(Peak(s, onset + Frames(450), Frames(200)), full, full * 0.08f);
}

TEST_F(DiskRecording, ShutdownFadesTheMusicOutAndWaitsForIt)
{
    UseSinePatterns({"MENU"}, 0.8f, 2000);
    SetRoles("MENU", "MENU", "MENU", "MENU", "MENU", "MENU");
    // Without a fade-in the music is at full gain when the fade-out begins, so the levels below
    // depend on the fade-out alone.
    audio.FadeInMs = 0;
    audio.FadeOutMs = 400;
    Updates(300);
    const uint64_t start = SDL_GetTicks();
    ShutdownAudio(audio, true);
    const uint64_t waited = SDL_GetTicks() - start;
    EXPECT_GE(waited, 300u);
    EXPECT_LE(waited, 400u + MusicFadeOutGraceMs + 50u);
    // The audio is already down here; this call is for reading the file.
    const std::vector<float> s = Recorded();
    const size_t end = LastSound(s);
    // Also keeps the subtractions from `end` below from wrapping around, as the indices are
    // unsigned.
    ASSERT_GT(end, Frames(400));
    const float full = 0.8f * 0.5f;
    // Falling over the last 400 ms down to silence.
    const float early = Peak(s, end - Frames(390), Frames(40));
    const float middle = Peak(s, end - Frames(220), Frames(40));
    // In a straight 400 ms fade the last 40 ms would reach about a tenth of full gain, well below
    // the quarter allowed.
    const float late = Peak(s, end - Frames(40), Frames(40));
    EXPECT_GT(early, full * 0.7f);
    EXPECT_LT(middle, early);
    EXPECT_LT(late, full * 0.25f);
}

TEST_F(DiskRecording, QueuedEffectsAreHeardAtTheEffectVolume)
{
    // Music would cover the effects, whose onset, peak and pitch are measured directly.
    game.audioSettings.MusicEnabled = false;
    UpdateMusic(game, audio);
    QueueSfx(game, PlayerBomb);
    PlayQueuedSfx(game, audio);
    // Longer than the bomb's 180 ms, so silence separates the two effects in the recording.
    Updates(400);
    QueueSfx(game, UiConfirm);
    PlayQueuedSfx(game, audio);
    Updates(200);
    const std::vector<float> s = Recorded();

    const size_t bomb = FirstSound(s);
    ASSERT_LT(bomb, s.size());
    // The expected peak is 0.3375, the effect's own 0.45 at a volume of 0.75; the confirm sound
    // below comes to 0.18 in the same way.
    EXPECT_NEAR(Peak(s, bomb, Frames(180)), 0.45f * 0.75f, 0.03f);
    EXPECT_NEAR(Hz(s, bomb, Frames(170)), 190.0, 15.0);
    EXPECT_LT(Peak(s, bomb + Frames(185), Frames(150)), 0.01f) << "the bomb lasts 180 ms";

    // Searching from 300 ms after the bomb's onset skips its whole sound and lands in the silence
    // before the second effect.
    const size_t confirm = FirstSound(s, bomb + Frames(300));
    ASSERT_LT(confirm, s.size());
    EXPECT_NEAR(Peak(s, confirm, Frames(70)), 0.24f * 0.75f, 0.03f);
    EXPECT_NEAR(Hz(s, confirm, Frames(65)), 1220.0, 60.0);
}

// A steady tone as a pattern: two seconds of whole periods, so that each pass and each join of it
// goes on with the same sine. The rate must be a whole multiple of hz.
struct Tone {
    const char* name;
    int hz;
};
constexpr float ToneAmplitude = 0.8f;
// How far a recorded 16-bit sample may lie from the calculated one and still count as the tone.
constexpr int ToneToleranceLsb = 6;
// Music that never clicks steps from one sample to the next by no more than this many times the
// tone's own largest step.
constexpr double StepMultipleMax = 2.0;
constexpr double CutReachesNewPatternMs = 10.0;

double ToneAt(const Tone& tone, int rate, double frame)
{
    return ToneAmplitude * std::sin(2.0 * M_PI * tone.hz * frame / rate);
}

// The largest step between two neighbouring samples of [from, to).
int LargestStep(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int step = 0;
    // Starts at 1 at the earliest because each sample is compared with the one before it; for a
    // later `from`, the step into the window counts too.
    for (size_t f = std::max<size_t>(from, 1); f < to && f < s.size(); ++f) {
        step = std::max(step, std::abs(int(s[f]) - int(s[f - 1])));
    }
    return step;
}

class ToneRecording : public DiskRecording {
protected:
    void SetUp() override
    {
        DiskRecording::SetUp();
        ASSERT_EQ(spec_.format, SDL_AUDIO_S16LE);
        ReleaseMusicPatterns(audio.musicPlayer);
        for (const Tone& tone : Tones) {
            // A whole number of frames per period lets LeavesTone try every phase as an integer.
            // At 44100 Hz the periods are 210 and 140 frames; at 48000 Hz this would fail for 210
            // Hz.
            ASSERT_EQ(spec_.freq % tone.hz, 0);
            std::vector<float> s(size_t(spec_.freq) * 2 * 2);
            for (size_t f = 0; f < s.size() / 2; ++f) {
                // Both channels carry the same sample, so reading back only the first loses
                // nothing.
                s[f * 2] = s[f * 2 + 1] = float(ToneAt(tone, spec_.freq, double(f)));
            }
            const MusicPattern pattern = RawStereoPattern(audio.mixer, tone.name, tone.name, s, spec_.freq);
            ASSERT_NE(pattern.audio, nullptr) << SDL_GetError();
            audio.musicPlayer.patterns.push_back(pattern);
        }
        // Leaving the menu for any other role changes the tone, which makes the cut visible in the
        // samples.
        SetRoles("MENU", "PLAY", "PLAY", "PLAY", "PLAY", "PLAY");
        audio.FadeInMs = 0;
    }
    // The tone's sample at the frame as the recording holds it at the gain.
    int Heard(const Tone& tone, float gain, double frame) const
    {
        // The recording's full scale may be 32767 or 32768; the difference is below one LSB and
        // disappears in ToneToleranceLsb.
        return int(std::lround(ToneAt(tone, spec_.freq, frame) * gain * 32767.0));
    }
    // The first frame from `from` on at which the recording leaves the tone it holds there.
    size_t LeavesTone(const std::vector<int16_t>& s, size_t from, const Tone& tone, float gain) const
    {
        const int period = spec_.freq / tone.hz;
        int bestPhase = 0;
        long bestError = -1;
        // The tone's position at `from` is unknown, so each phase of one period is tried over two
        // periods and the closest kept. The tone has to be steady there, or the phase found means
        // nothing.
        for (int phase = 0; phase < period; ++phase) {
            long error = 0;
            for (size_t f = from; f < from + 2 * size_t(period) && f < s.size(); ++f) {
                error += std::abs(int(s[f]) - Heard(tone, gain, double(f) - phase));
            }
            if (bestError < 0 || error < bestError) {
                bestError = error;
                bestPhase = phase;
            }
        }
        size_t f = from;
        // Gives `from` itself when even the first sample does not match, and the recording's size
        // when the tone never ends.
        while (f < s.size() && std::abs(int(s[f]) - Heard(tone, gain, double(f) - bestPhase)) <= ToneToleranceLsb) {
            ++f;
        }
        return f;
    }
    // The first frame from `from` on at which the tone starts from its first frame.
    size_t StartsTone(const std::vector<int16_t>& s, size_t from, const Tone& tone, float gain) const
    {
        // Compares from the tone's frame 0, a sine rising from zero, at each position in turn.
        // Later periods look the same, so it is the first match that marks the start; the
        // recording's size means none was found.
        for (size_t p = from; p + SignatureFrames < s.size(); ++p) {
            bool holds = true;
            for (size_t k = 0; k < SignatureFrames && holds; ++k) {
                holds = std::abs(int(s[p + k]) - Heard(tone, gain, double(k))) <= ToneToleranceLsb;
            }
            if (holds) {
                return p;
            }
        }
        return s.size();
    }

    // The order matters: the cut test takes index 0 as the tone that leaves and index 1 as the one
    // that follows.
    static constexpr Tone Tones[] = {{"MENU", 210}, {"PLAY", 315}};
};

struct GainEvent {
    const char* name;
    void (*apply)(Game& game);
};

TEST_F(ToneRecording, MusicOffOnVolumeAndCutNeverStepBeyondTheTone)
{
    // The changes add up, each applied to the state the one before left: music has to be on again
    // before the volumes change, and the cut comes last because marks.back() is taken for it.
    const GainEvent events[] = {
        {"MUSIC off", [](Game& g) { g.audioSettings.MusicEnabled = false; }},
        {"MUSIC on", [](Game& g) { g.audioSettings.MusicEnabled = true; }},
        {"music volume 50 -> 70", [](Game& g) { g.audioSettings.MusicVolume = 70; }},
        {"master volume 100 -> 40", [](Game& g) { g.audioSettings.MasterVolume = 40; }},
        {"cut to the run's music", [](Game& g) { g.screenState = ScreenPlaying; }},
    };
    // Twice the settling time used below: 150 ms for a change to finish, then 150 ms of steady
    // sound to measure.
    constexpr uint64_t SteadyMs = 300;
    GameFrames(SteadyMs);
    std::vector<size_t> marks;
    for (const GainEvent& event : events) {
        marks.push_back(Mark());
        event.apply(game);
        GameFrames(SteadyMs);
    }
    // Read before the recording is fetched, since that shuts the audio down. The volumes last
    // changed before the cut, so this gain holds for the tones on both sides of it.
    const float cutGain = audio.musicPlayer.Gain();
    const std::vector<int16_t> s = RecordedLsb();

    // Each change is heard after its mark and over before the next one's.
    const size_t settle = Frames(150);
    for (size_t e = 0; e < marks.size(); ++e) {
        SCOPED_TRACE(events[e].name);
        const size_t at = marks[e];
        // Keeps the window before the mark from reaching below frame 0.
        ASSERT_GT(at, settle);
        ASSERT_LT(at + 2 * settle, s.size());
        // The larger of the two sides is needed because one of them is silent when music goes off
        // or comes on. At gain 0.5 and 44100 Hz the menu tone's largest step is about 392 LSB, so
        // up to 784 passes, while a drop from its peak to zero would be about 13107.
        const int own = std::max(LargestStep(s, at - Frames(100), at), LargestStep(s, at + settle, at + 2 * settle));
        const int step = LargestStep(s, at, at + settle);
        std::printf("%s: largest step %d LSB, the tone's own %d\n", events[e].name, step, own);
        // Without this, a silent recording would pass the step check with zeros.
        EXPECT_GT(own, 100) << "the tone was heard";
        EXPECT_LE(step, StepMultipleMax * own);
    }

    // The cut: the menu tone leaves, and the run's tone follows from its first frame, soon.
    const size_t cut = marks.back();
    // Starts 50 ms before the mark, where the menu tone is still steady enough to find its phase.
    const size_t leaves = LeavesTone(s, cut - Frames(50), Tones[0], cutGain);
    ASSERT_GE(leaves, cut);
    // Steps back two frames because the new tone's first samples can still lie within the
    // tolerance of the old one. The start may then come before `leaves`, which counts as no delay.
    const size_t starts = StartsTone(s, leaves > 2 ? leaves - 2 : 0, Tones[1], cutGain);
    ASSERT_LT(starts, s.size()) << "the run's tone was heard";
    const size_t latency = starts > leaves ? starts - leaves : 0;
    std::printf("cut: the run's tone starts %.1f ms after the menu tone leaves\n", Ms(latency));
    EXPECT_LE(Ms(latency), CutReachesNewPatternMs);
}

// A copy of a shipped file with a run of its bytes overwritten: it still opens and announces its
// full length, but its decoder gives up early.
std::filesystem::path DamagedCopy(const std::string& shipped, const std::filesystem::path& to)
{
    std::ifstream in(ProgramFolder() / shipped, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed seed damages the file the same way on every run.
    std::mt19937 dice(1);
    // Overwrites 200 bytes from the middle on. The size check keeps the run inside the file: with
    // 401 bytes it covers 200 to 399.
    for (size_t i = 0; i < 200 && bytes.size() > 400; ++i) {
        bytes[bytes.size() / 2 + i] = char(dice());
    }
    std::ofstream(to, std::ios::binary) << bytes;
    return to;
}

TEST_F(DiskRecording, PatternThatDecodesShortJoinsItsSuccessorWithoutAGap)
{
    const std::filesystem::path damaged =
        DamagedCopy("Music/Gameplay.ogg", std::filesystem::temp_directory_path() /
                                              ("velmora-damaged-" + std::to_string(getpid()) + ".ogg"));
    ReleaseMusicPatterns(audio.musicPlayer);
    for (const auto& [name, file, next] : {std::tuple{"DAMAGED", damaged.string(), "AFTER"},
                                           std::tuple{"AFTER", (ProgramFolder() / "Music/Gameplay.ogg").string(),
                                                      "AFTER"}}) {
        MusicPattern pattern;
        pattern.PatternName = name;
        pattern.NextPatternName = next;
        pattern.resolvedPath = file;
        // Not decoded in advance, so the early end of the damaged data is met during playback.
        pattern.audio = MIX_LoadAudio(audio.mixer, file.c_str(), false);
        ASSERT_NE(pattern.audio, nullptr) << SDL_GetError();
        audio.musicPlayer.patterns.push_back(pattern);
    }
    // What each pattern should sound like at the current gain, as the reference for finding the
    // joins in the recording.
    const std::vector<HeardPattern> heard = {Hear(audio.musicPlayer.patterns[0], audio.musicPlayer.Gain()),
                                             Hear(audio.musicPlayer.patterns[1], audio.musicPlayer.Gain())};
    std::filesystem::remove(damaged);
    // If the damage did not shorten the decoded sound, the join below would prove nothing.
    ASSERT_LT(int64_t(heard[0].left.size()), MIX_GetAudioDuration(audio.musicPlayer.patterns[0].audio))
        << "the damaged file decodes shorter than it announces";
    SetRoles("DAMAGED", "DAMAGED", "DAMAGED", "DAMAGED", "DAMAGED", "DAMAGED");
    audio.FadeInMs = 0;
    // Plays for the length that really decodes, plus 400 ms so that the successor is heard too.
    GameFrames(uint64_t(Ms(heard[0].left.size())) + 400);
    const std::vector<int16_t> s = RecordedLsb();

    bool found = false;
    for (const HeardJoin& join : FindJoins(s, heard)) {
        if (join.from == "DAMAGED" && join.to == "AFTER") {
            found = true;
            std::printf("DAMAGED -> AFTER: %.1f ms of silence, the files hold %.1f ms\n", Ms(join.silence),
                        Ms(join.expected));
            // Silence the files hold themselves is allowed for; only two frames more may come from
            // the join.
            EXPECT_LE(join.silence, join.expected + 2);
        }
    }
    // The loop checks nothing when no such join is found, so its absence has to fail separately.
    EXPECT_TRUE(found) << "the damaged pass was heard to its end and joined";
}

} // namespace
