// A whole scripted run through the game's own frame loop, recorded by SDL's disk driver: the
// music follows title, play, both powers and game over, and the effects play when they happen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "AudioTestSupport.h"
#include "HeardMusic.h"
#include "app/App.h"
#include "game/Road.h"
#include "support/Headless.h"

namespace {

class ScriptedRunRecording : public testing::Test {
protected:
    ScriptedRunRecording()
    {
        file_ = std::filesystem::temp_directory_path() / ("velmora-run-" + std::to_string(getpid()) + ".raw");
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, file_.c_str(), SDL_HINT_OVERRIDE);
    }
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
        ASSERT_TRUE(app.audio.initialized);
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        ASSERT_TRUE(MIX_GetMixerFormat(app.audio.mixer, &spec));
        ASSERT_EQ(spec.format, SDL_AUDIO_S16LE);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        app.game.rng.seed(777);
    }
    void TearDown() override
    {
        if (started) {
            ShutDown(app);
        }
        SDL_ResetHint(SDL_HINT_AUDIO_DISK_OUTPUT_FILE);
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }

    // One frame of game time, and as much real time for the mixer.
    void Frame()
    {
        if (!dangerous) {
            // Nothing on the road may end the run before the script does.
            app.game.Enemies.clear();
            app.game.EnemyBullets.clear();
            app.game.Obstacles.clear();
        }
        clock.now += 16;
        RunFrame(app, ClockOf(clock));
        SDL_Delay(16);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    void Press(SDL_Scancode scancode)
    {
        PushKey(scancode);
        Frame();
    }
    // Frames until the music plays the pattern; the real milliseconds it took, or -1.
    int64_t FramesUntilMusic(const char* name)
    {
        const uint64_t start = SDL_GetTicks();
        for (int i = 0; i < 300; ++i) {
            if (Current() == name) {
                return int64_t(SDL_GetTicks() - start);
            }
            Frame();
        }
        return -1;
    }
    std::string Current() const { return app.audio.musicPlayer.currentName; }
    // Empties every effect track, so that Played sees only what starts afterwards.
    void ForgetPlayedSounds()
    {
        for (MIX_Track* track : app.audio.sfxTracks) {
            MIX_StopTrack(track, 0);
            MIX_SetTrackAudio(track, nullptr);
        }
    }
    // Whether the sound went onto an effect track since ForgetPlayedSounds. (A slow frame may
    // outlast a short sound, so playing now is not asked.)
    bool Played(SfxId id) const
    {
        for (MIX_Track* track : app.audio.sfxTracks) {
            if (MIX_GetTrackAudio(track) == app.audio.sfxAudio[id]) {
                return true;
            }
        }
        return false;
    }
    // The recording so far, in frames, and a mark of it for each phase of the script.
    void Mark(const char* phase)
    {
        std::error_code error;
        const uintmax_t bytes = std::filesystem::file_size(file_, error);
        marks.emplace_back(phase, error ? 0 : size_t(bytes / 4));
    }
    // The last stock gone, an enemy shot meets the car; frames until the run is over.
    void LoseTheLastStock()
    {
        Game& game = app.game;
        dangerous = true;
        game.Player.Stocks = 0;
        game.Player.Hp = 5;
        game.InvulnerabilityTimer = 0.0f;
        game.EnemyBullets.push_back(EnemyBullet{game.Player.X, game.Player.Y - 4.0f, 60.0f, 2.0f, 10});
        ForgetPlayedSounds();
        for (int i = 0; i < 20 && !game.playerDying; ++i) {
            Frame();
        }
        ASSERT_TRUE(game.playerDying);
        EXPECT_TRUE(Played(PlayerDeath));
        for (int i = 0; i < 200 && game.screenState == ScreenPlaying; ++i) {
            Frame();
        }
        ASSERT_EQ(game.screenState, ScreenGameOver);
    }
    // The first channel of everything recorded, after the audio has shut down.
    std::vector<int16_t> Recording() const { return RecordedLeft(file_); }
    double Ms(size_t frames) const { return 1000.0 * double(frames) / double(spec.freq); }
    void PickUp(int32_t type)
    {
        Pickup item;
        item.X = app.game.Player.X;
        item.Y = app.game.Player.Y;
        item.Lane = app.game.PlayerLane;
        item.Type = type;
        app.game.Items.push_back(item);
        ForgetPlayedSounds();
        Frame();
    }

    AudioDriverChoice driver{"disk"};
    std::filesystem::path file_;
    SdlSession sdl;
    FakeClock clock;
    App app;
    bool started = false;
    bool dangerous = false;
    SDL_AudioSpec spec{};
    std::vector<std::pair<std::string, size_t>> marks;
};

constexpr int64_t BarMs = 2000;
constexpr int64_t LateFrameMs = 250; // a boundary noticed a frame or two late on a loaded machine
constexpr double JoinSilenceMaxMs = 10.0;

// The first stage after `after` that is (or is not) a water stage.
int32_t NextStage(int32_t after, bool water)
{
    for (int32_t stage = after + 1;; ++stage) {
        if (IsWaterStage(stage) == water) {
            return stage;
        }
    }
}

TEST_F(ScriptedRunRecording, MusicInEveryRoleAndEffectsWhenTheyHappen)
{
    Game& game = app.game;
    std::vector<HeardPattern> shipped;
    for (const MusicPattern& pattern : app.audio.musicPlayer.patterns) {
        shipped.push_back(Hear(pattern, app.audio.musicPlayer.Gain()));
    }
    EXPECT_EQ(Current(), "MENU") << "the title music starts before the first frame";
    Frames(60);
    Mark("title");

    Press(SDL_SCANCODE_RETURN); // NEW GAME
    ASSERT_EQ(game.screenState, ScreenPlaying); // a new run drops the menu's confirm sound
    EXPECT_EQ(Current(), "GAMEPLAY") << "a run starts its music at once";
    Frames(90);
    Mark("play");

    const int32_t water = NextStage(game.Stage, true);
    game.GameTime = StageSeconds * float(water - 1); // the stage clock moves on to it
    const int64_t waterAfter = FramesUntilMusic("WATER");
    EXPECT_GE(waterAfter, 0);
    EXPECT_LE(waterAfter, BarMs + LateFrameMs);
    Frames(60);
    Mark("water");
    game.GameTime = StageSeconds * float(NextStage(water, false) - 1);
    EXPECT_GE(FramesUntilMusic("GAMEPLAY"), 0);

    PickUp(ItemInvincibility);
    ASSERT_GT(game.InvincibilityPowerTimer, 0.0f);
    EXPECT_TRUE(Played(Item));
    const int64_t invincibleAfter = FramesUntilMusic("INVINCIBILITY");
    EXPECT_GE(invincibleAfter, 0);
    EXPECT_LE(invincibleAfter, BarMs + LateFrameMs) << "within a bar of the pickup";
    Frames(60);
    Mark("invincibility");
    game.InvincibilityPowerTimer = 0.1f; // the power's end, sooner than its 6 s
    EXPECT_GE(FramesUntilMusic("GAMEPLAY"), 0);

    PickUp(ItemDualWeapon);
    ASSERT_GT(game.DualWeaponPowerTimer, 0.0f);
    EXPECT_TRUE(Played(Item));
    const int64_t dualAfter = FramesUntilMusic("DUALWEAPON");
    EXPECT_GE(dualAfter, 0);
    EXPECT_LE(dualAfter, BarMs + LateFrameMs);
    Frames(60);
    Mark("dual weapon");
    game.DualWeaponPowerTimer = 0.0f;

    LoseTheLastStock();
    EXPECT_NE(Current(), "GAMEOVER") << "game over waits for the boundary";
    const int64_t overAfter = FramesUntilMusic("GAMEOVER");
    EXPECT_GE(overAfter, 0);
    EXPECT_LE(overAfter, BarMs + LateFrameMs);
    Frames(60);
    Mark("game over");

    Press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(game.screenState, ScreenMainMenu);
    EXPECT_EQ(Current(), "MENU") << "back on the title at once";
    Frames(30);
    Mark("title again");

    ShutDown(app);
    started = false;
    const std::vector<int16_t> samples = Recording();
    // The second before each mark is music of that phase: it must be clearly heard.
    for (const auto& [phase, at] : marks) {
        SCOPED_TRACE(phase);
        ASSERT_LE(at, samples.size());
        const size_t from = at > size_t(spec.freq) ? at - size_t(spec.freq) : 0;
        double sum = 0.0;
        for (size_t f = from; f < at; ++f) {
            const double v = samples[f] / 32768.0;
            sum += v * v;
        }
        EXPECT_GT(std::sqrt(sum / double(at - from)), 0.02);
    }
    // Where one pattern's last frame leads into the next one's first, the silence between their
    // sounds is what the two files hold at their ends, and no more. That is only the moment in
    // which the notes fade out at the edge and the next ones come in, up to about 4 ms at the
    // default music volume; ten milliseconds would start to be heard as a gap.
    const std::vector<HeardJoin> joins = FindJoins(samples, shipped);
    std::set<std::string> joined;
    for (const HeardJoin& join : joins) {
        joined.insert(join.to);
    }
    for (const char* pattern : {"GAMEPLAY", "WATER", "INVINCIBILITY", "DUALWEAPON", "GAMEOVER"}) {
        EXPECT_EQ(joined.count(pattern), 1u) << "a join into " << pattern << " was heard";
    }
    size_t phase = 0;
    for (const HeardJoin& join : joins) {
        while (phase < marks.size() && marks[phase].second < join.at) {
            ++phase;
        }
        const std::string where = phase < marks.size() ? marks[phase].first : "shutdown";
        std::printf("join %s -> %s in %s: %.1f ms of silence, the files hold %.1f ms\n", join.from.c_str(),
                    join.to.c_str(), where.c_str(), Ms(join.silence), Ms(join.expected));
        EXPECT_LE(join.silence, join.expected + 2) << join.from << " -> " << join.to << " in " << where;
        EXPECT_LE(Ms(join.silence), JoinSilenceMaxMs) << join.from << " -> " << join.to << " in " << where;
    }
}

// Patterns whose every frame is heard: a rising ramp in a band of its own, from the band's low
// value on the first frame to its high value on the last, so that a frame left out, one played
// twice, a gap or a piece of another pattern all show in the recording.
struct Ramp {
    const char* name;
    const char* next;
    size_t frames;
};
const Ramp Ramps[] = {
    {"MENU", "MENU", 13230},           {"GAMEPLAY", "GAMEPLAY_B", 11025}, {"GAMEPLAY_B", "GAMEPLAY", 9261},
    {"WATER", "WATER", 15435},         {"INVINCIBILITY", "INVINCIBILITY", 12348},
    {"DUALWEAPON", "DUALWEAPON", 10584}, {"GAMEOVER", "GAMEOVER", 14112},
};
constexpr int RampCount = int(std::size(Ramps));
constexpr size_t FadeFramesMin = 32; // falling this long is no join: a join falls in one frame
constexpr float RampWidth = 0.07f;
float RampLow(int band) { return 0.1f + 0.1f * float(band); }

// A run of frames of one ramp, rising all the way.
struct RampPass {
    int band = -1;
    size_t start = 0;
    size_t frames = 0;
    int16_t first = 0;
    int16_t last = 0;
};

TEST_F(ScriptedRunRecording, EveryJoinGoesFromTheLastFrameToTheFirstInEveryRole)
{
    Game& game = app.game;
    AudioRuntime& audio = app.audio;
    game.audioSettings.SfxEnabled = false;
    ReleaseMusicPatterns(audio.musicPlayer);
    Mark("ramps"); // the shipped title music played until here
    for (int band = 0; band < RampCount; ++band) {
        const Ramp& ramp = Ramps[band];
        std::vector<float> frames(ramp.frames * 2);
        for (size_t f = 0; f < ramp.frames; ++f) {
            frames[f * 2] = frames[f * 2 + 1] = RampLow(band) + RampWidth * float(f) / float(ramp.frames - 1);
        }
        const MusicPattern pattern = RawStereoPattern(audio.mixer, ramp.name, ramp.next, frames, spec.freq);
        ASSERT_NE(pattern.audio, nullptr) << SDL_GetError();
        ASSERT_EQ(MIX_GetAudioDuration(pattern.audio), int64_t(ramp.frames));
        audio.musicPlayer.patterns.push_back(pattern);
    }
    Frame();
    ASSERT_EQ(Current(), "MENU");
    const float gain = audio.musicPlayer.Gain();
    Frames(40);

    Press(SDL_SCANCODE_RETURN); // NEW GAME: the run's music starts at once
    ASSERT_EQ(game.screenState, ScreenPlaying);
    Frames(60); // the play pattern and its successor, in turn
    const int32_t water = NextStage(game.Stage, true);
    game.GameTime = StageSeconds * float(water - 1);
    ASSERT_GE(FramesUntilMusic("WATER"), 0);
    Frames(30);
    game.GameTime = StageSeconds * float(NextStage(water, false) - 1);
    ASSERT_GE(FramesUntilMusic("GAMEPLAY"), 0);
    game.InvincibilityPowerTimer = 6.0f;
    ASSERT_GE(FramesUntilMusic("INVINCIBILITY"), 0);
    Frames(30);
    game.InvincibilityPowerTimer = 0.0f;
    ASSERT_GE(FramesUntilMusic("GAMEPLAY"), 0);
    game.DualWeaponPowerTimer = 6.0f;
    ASSERT_GE(FramesUntilMusic("DUALWEAPON"), 0);
    Frames(30);
    game.DualWeaponPowerTimer = 0.0f;
    LoseTheLastStock();
    ASSERT_GE(FramesUntilMusic("GAMEOVER"), 0);
    Frames(30);
    Press(SDL_SCANCODE_RETURN); // the title's music starts at once
    ASSERT_EQ(Current(), "MENU");
    Frames(20);
    Mark("end");
    ShutDown(app);
    started = false;

    const std::vector<int16_t> samples = Recording();
    const auto heard = [&](float value) { return int(std::lround(value * gain * 32767.0f)); };
    const auto bandOf = [&](int16_t sample) {
        for (int band = 0; band < RampCount; ++band) {
            if (sample >= heard(RampLow(band)) - SignatureToleranceLsb &&
                sample <= heard(RampLow(band) + RampWidth) + SignatureToleranceLsb) {
                return band;
            }
        }
        return -1;
    };
    // The first ramp starts on its first frame; the shipped title music before it may pass
    // through that band too, but never holds it.
    const auto firstRampStarts = [&](size_t f) {
        if (f + SignatureFrames > samples.size() ||
            std::abs(int(samples[f]) - heard(RampLow(0))) > SignatureToleranceLsb) {
            return false;
        }
        for (size_t k = f; k < f + SignatureFrames; ++k) {
            if (bandOf(samples[k]) != 0) {
                return false;
            }
        }
        return true;
    };
    size_t from = std::min(marks.front().second, samples.size());
    while (from < samples.size() && !firstRampStarts(from)) {
        ++from;
    }
    const size_t to = std::min(marks.back().second, samples.size());
    ASSERT_LT(from, to) << "the ramps were heard";

    // A switch at once fades the sounding ramp out, frame by frame down to silence, before the
    // next one starts on its first frame; a ramp itself only ever rises.
    std::vector<bool> fading(samples.size(), false);
    std::vector<std::pair<size_t, size_t>> fades; // first frame, frames
    size_t falling = 0;
    for (size_t f = from + 1; f < to; ++f) {
        falling = samples[f] < samples[f - 1] - SignatureToleranceLsb ? falling + 1 : 0;
        if (falling == FadeFramesMin) {
            fades.emplace_back(f + 1 - falling, 0);
        }
        if (falling >= FadeFramesMin) {
            fades.back().second = f + 1 - fades.back().first;
            std::fill(fading.begin() + std::ptrdiff_t(fades.back().first), fading.begin() + std::ptrdiff_t(f + 1), true);
        }
    }
    std::vector<RampPass> passes;
    size_t foreign = 0;
    size_t longestForeign = 0;
    size_t run = 0;
    for (size_t f = from; f < to; ++f) {
        if (fading[f]) {
            continue;
        }
        const int band = bandOf(samples[f]);
        run = band < 0 ? run + 1 : 0;
        longestForeign = std::max(longestForeign, run);
        if (band < 0) {
            ++foreign;
            continue;
        }
        RampPass* pass = passes.empty() ? nullptr : &passes.back();
        if (!pass || pass->band != band || samples[f] < pass->last - SignatureToleranceLsb) {
            passes.push_back(RampPass{band, f, 0, samples[f], samples[f]});
            pass = &passes.back();
        }
        ++pass->frames;
        pass->last = samples[f];
    }
    EXPECT_EQ(foreign, 0u) << "frames of no pattern (silence or a mix), the longest run " << Ms(longestForeign)
                           << " ms";

    // Every pass starts on its first frame and, unless the screen switched the music at once, plays
    // every frame to its last.
    int cut = 0;
    std::vector<std::string> heardOrder;
    for (size_t i = 0; i < passes.size(); ++i) {
        const RampPass& pass = passes[i];
        const Ramp& ramp = Ramps[pass.band];
        if (heardOrder.empty() || heardOrder.back() != ramp.name) {
            heardOrder.push_back(ramp.name);
        }
        SCOPED_TRACE(std::string(ramp.name) + " pass " + std::to_string(i) + " at " + std::to_string(Ms(pass.start)) +
                     " ms");
        EXPECT_NEAR(pass.first, heard(RampLow(pass.band)), SignatureToleranceLsb);
        if (i + 1 == passes.size()) {
            break; // cut by the end of the recording
        }
        const std::string next = Ramps[passes[i + 1].band].name;
        const bool atOnce = (ramp.name == std::string("MENU") && next == "GAMEPLAY") ||
                            (ramp.name == std::string("GAMEOVER") && next == "MENU");
        if (pass.frames != ramp.frames && atOnce) {
            ++cut;
            continue;
        }
        EXPECT_EQ(pass.frames, ramp.frames) << "into " << next;
        EXPECT_NEAR(pass.last, heard(RampLow(pass.band) + RampWidth), SignatureToleranceLsb);
    }
    EXPECT_LE(cut, 2) << "only the two switches at once cut a pass";
    EXPECT_EQ(fades.size(), size_t(cut)) << "each of them, and nothing else, fades a pass out";
    for (const auto& [start, frames] : fades) {
        EXPECT_LE(Ms(frames), double(CutFadeMs) + 0.5) << "the fade-out at " << Ms(start) << " ms";
    }
    std::printf("%zu passes heard, %d cut by a switch at once after a fade-out of %.1f ms, %zu frames of no pattern\n",
                passes.size(), cut, fades.empty() ? 0.0 : Ms(fades.front().second), foreign);
    const std::vector<std::string> roles = {"MENU",       "GAMEPLAY", "GAMEPLAY_B", "WATER", "GAMEPLAY",
                                            "INVINCIBILITY", "GAMEPLAY", "DUALWEAPON", "GAMEOVER", "MENU"};
    size_t found = 0;
    for (const std::string& name : heardOrder) {
        found += found < roles.size() && name == roles[found] ? 1 : 0;
    }
    EXPECT_EQ(found, roles.size()) << testing::PrintToString(heardOrder);
}

} // namespace
