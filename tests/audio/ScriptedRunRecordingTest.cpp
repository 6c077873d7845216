// A whole scripted run through the game's own frame loop, recorded by SDL's disk driver: the
// music follows title, play, both powers and game over, and the effects play when they happen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "AudioTestSupport.h"
#include "app/App.h"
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
        SDL_Event event{};
        event.type = SDL_EVENT_KEY_DOWN;
        event.key.scancode = scancode;
        event.key.down = true;
        SDL_PushEvent(&event);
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

TEST_F(ScriptedRunRecording, MusicInEveryRoleAndEffectsWhenTheyHappen)
{
    Game& game = app.game;
    EXPECT_EQ(Current(), "MENU") << "the title music starts before the first frame";
    Frames(60);
    Mark("title");

    Press(SDL_SCANCODE_RETURN); // NEW GAME
    ASSERT_EQ(game.screenState, ScreenPlaying); // a new run drops the menu's confirm sound
    EXPECT_EQ(Current(), "GAMEPLAY") << "a run starts its music at once";
    Frames(90);
    Mark("play");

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

    // The last stock gone, an enemy shot meets the car.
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
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // The second before each mark is music of that phase: it must be clearly heard.
    for (const auto& [phase, at] : marks) {
        SCOPED_TRACE(phase);
        ASSERT_LE(at * 2, samples.size());
        const size_t from = at > size_t(spec.freq) ? at - size_t(spec.freq) : 0;
        double sum = 0.0;
        for (size_t f = from; f < at; ++f) {
            const double v = samples[f * 2] / 32768.0;
            sum += v * v;
        }
        EXPECT_GT(std::sqrt(sum / double(at - from)), 0.02);
    }
}

} // namespace
