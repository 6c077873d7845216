// The run played in one start of the program is offered to continue at the next, and a quit inside
// the autosave delay loses nothing. A data folder that is full, read-only, nearly full of what a
// killed start left, or holds a file the player cannot open shows what a normal start of the same
// files shows, and every save that has room for one copy lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ScreenPixels.h"
#include "app/App.h"
#include "app/MenuRows.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"
#include "support/CapturedLog.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;

// One start of the program, from StartUp to ShutDown, on a hand-moved clock.
struct ProgramStart {
    explicit ProgramStart(FakeClock& clock) : clock(clock) { started = StartUp(app, ClockOf(clock)); }
    ~ProgramStart()
    {
        if (started) {
            ShutDown(app);
        }
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.now += 16;
            RunFrame(app, ClockOf(clock));
        }
    }
    FakeClock& clock;
    App app;
    bool started = false;
};

TEST(SaveAcrossStarts, APlayedRunIsContinuedAtTheNextStart)
{
    SdlSession sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    fs::remove(PrefFilePath("SaveState.bin"));
    FakeClock clock;
    int64_t score = 0;
    float gameTime = 0.0f;
    {
        ProgramStart first(clock);
        ASSERT_TRUE(first.started);
        first.Frames(1);
        EXPECT_TRUE(fs::exists(PrefFilePath("SaveState.bin"))) << "the first frame writes a fresh file";
        EXPECT_FALSE(first.app.game.HasRunState);
        PushKey(SDL_SCANCODE_RETURN); // NEW GAME
        first.Frames(100);
        ASSERT_EQ(first.app.game.screenState, ScreenPlaying);
        ASSERT_TRUE(first.app.game.savePending) << "the last frame asked for a save 0.8 s from now";
        ASSERT_GT(first.app.game.saveDelay, 0.0f);
        score = first.app.game.Score;
        gameTime = first.app.game.GameTime;
    } // quit inside the autosave delay

    ProgramStart second(clock);
    ASSERT_TRUE(second.started);
    Game& game = second.app.game;
    EXPECT_TRUE(game.HasRunState);
    EXPECT_EQ(game.screenState, ScreenMainMenu);
    EXPECT_EQ(game.Score, score);
    EXPECT_EQ(game.GameTime, gameTime) << "the last frame's state, not the previous autosave's";
    PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
    second.Frames(3);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_GT(game.GameTime, gameTime);
}

// A start that plays a new run for a while and quits, with the options changed on the way.
void PlayANewRunAndQuit(FakeClock& clock, int64_t score)
{
    ProgramStart start(clock);
    ASSERT_TRUE(start.started);
    Game& game = start.app.game;
    start.Frames(1);
    if (MainMenuItemAt(game, 0) == MainMenuItem::ContinueGame) {
        PushKey(SDL_SCANCODE_DOWN);
    }
    PushKey(SDL_SCANCODE_RETURN); // NEW GAME
    start.Frames(10);
    ASSERT_EQ(game.screenState, ScreenPlaying);
    game.Score = score; // as if scored: the high score follows in the next frame
    game.audioSettings.MasterVolume = 3;
    game.audioSettings.Language = "de";
    game.optionsDirty = true;
    start.Frames(150); // past more than one autosave
}

// What a start shows on its title: the picture of its first frame and what it is drawn from.
struct ShownTitle {
    PixelImage picture;
    int64_t highScore = 0;
    bool canContinue = false;
    std::string language;
    int32_t masterVolume = 0;
};

ShownTitle TitleOf(ProgramStart& start)
{
    start.Frames(1);
    const Game& game = start.app.game;
    EXPECT_EQ(game.screenState, ScreenMainMenu);
    return ShownTitle{ReadRendererPixels(start.app.renderer), game.HighScore,
                      MainMenuItemAt(game, 0) == MainMenuItem::ContinueGame, game.audioSettings.Language,
                      game.audioSettings.MasterVolume};
}

void ExpectSameTitle(const ShownTitle& shown, const ShownTitle& normal, const char* start)
{
    EXPECT_TRUE(SamePicture(shown.picture, normal.picture)) << start;
    EXPECT_EQ(shown.highScore, normal.highScore) << start;
    EXPECT_EQ(shown.canContinue, normal.canContinue) << start;
    EXPECT_EQ(shown.language, normal.language) << start;
    EXPECT_EQ(shown.masterVolume, normal.masterVolume) << start;
}

// What the save file holds; a file that is not a whole save holds no run.
struct SavedGame {
    bool HasRunState = false;
    float GameTime = 0.0f;
    int64_t HighScore = 0;
};

SavedGame SavedRun()
{
    Game saved;
    const std::string bytes = StoredFile(SaveFileName);
    SaveStreamReader reader;
    reader.data.assign(bytes.begin(), bytes.end());
    reader.size = uint32_t(bytes.size());
    const bool whole = ReadSaveStateStream(saved, reader) == SaveStreamRead::Complete;
    return SavedGame{whole && saved.HasRunState, saved.GameTime, saved.HighScore};
}

// The user storage on a small disk of its own, holding the files of a played run with changed
// options, and the title that a normal start of those files shows.
class TroubledDataFolder : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        disk = std::make_unique<SmallDisk>(UserStorageFolder(), 512 * 1024);
        if (!disk->ok()) {
            GTEST_SKIP() << "no small disk on this machine: " << disk->why();
        }
        PlayANewRunAndQuit(clock, 123456);
        save = StoredFile(SaveFileName);
        options = StoredFile("Config.ini");
        ASSERT_TRUE(SavedRun().HasRunState);
        ASSERT_NE(options.find("MasterVolume=\"3\""), std::string::npos);
        ASSERT_NE(options.find("Language=\"de\""), std::string::npos);
        {
            ProgramStart start(clock);
            ASSERT_TRUE(start.started);
            normal = TitleOf(start);
        }
        ASSERT_EQ(StoredFile(SaveFileName), save) << "a start that only shows the title writes nothing";
        ASSERT_EQ(StoredFile("Config.ini"), options);
        ASSERT_TRUE(normal.canContinue);
        ASSERT_EQ(normal.highScore, 123456);
        ASSERT_EQ(normal.language, "de");
    }
    void TearDown() override
    {
        if (disk && disk->ok()) {
            disk->SetReadOnly(false);
        }
        disk.reset();
    }

    // The names in the folder beside the disk's own filler.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(UserStorageFolder())) {
            if (entry.path().filename() != ".disk-filler") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    SdlSession sdl;
    std::unique_ptr<SmallDisk> disk;
    FakeClock clock;
    std::string save;
    std::string options;
    ShownTitle normal;
};

TEST_F(TroubledDataFolder, AFullFolderShowsItsFilesAndLosesNothing)
{
    disk->Fill(0);
    {
        ProgramStart start(clock);
        ASSERT_TRUE(start.started);
        ExpectSameTitle(TitleOf(start), normal, "full");
    }
    PlayANewRunAndQuit(clock, 5);
    disk->Empty();
    EXPECT_EQ(StoredFile(SaveFileName), save);
    EXPECT_EQ(StoredFile("Config.ini"), options);

    ProgramStart later(clock);
    ASSERT_TRUE(later.started);
    Game& game = later.app.game;
    ExpectSameTitle(TitleOf(later), normal, "with room again");
    PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
    later.Frames(3);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 123456);
}

TEST_F(TroubledDataFolder, AFolderFullAtTheStartKeepsItsFilesOnceThereIsRoom)
{
    const SavedGame before = SavedRun();
    disk->Fill(0);
    {
        ProgramStart start(clock);
        ASSERT_TRUE(start.started);
        Game& game = start.app.game;
        ExpectSameTitle(TitleOf(start), normal, "full");
        disk->Empty(); // another program frees some room
        PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
        start.Frames(60);
        ASSERT_EQ(game.screenState, ScreenPlaying);
        game.audioSettings.SfxVolume = 11; // one option changed while the game runs
        game.optionsDirty = true;
        start.Frames(60);
    }
    const SavedGame after = SavedRun();
    ASSERT_TRUE(after.HasRunState);
    EXPECT_GT(after.GameTime, before.GameTime) << "the suspended run went on";
    EXPECT_GE(after.HighScore, 123456);
    const std::string written = StoredFile("Config.ini");
    EXPECT_NE(written.find("SfxVolume=\"11\""), std::string::npos) << written;
    EXPECT_NE(written.find("MasterVolume=\"3\""), std::string::npos) << "the file's own options, not the defaults";
    EXPECT_NE(written.find("Language=\"de\""), std::string::npos);
}

TEST_F(TroubledDataFolder, AReadOnlyFolderShowsItsFilesAndWritesNothing)
{
    const std::vector<std::string> names = Names();
    ASSERT_TRUE(disk->SetReadOnly(true));
    {
        CapturedLog log;
        ProgramStart start(clock);
        ASSERT_TRUE(start.started);
        Game& game = start.app.game;
        ExpectSameTitle(TitleOf(start), normal, "read-only");
        const size_t startLines = log.lines.size();
        PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
        start.Frames(200);
        ASSERT_EQ(game.screenState, ScreenPlaying);
        // Every try that fails is one line, with its reason.
        int tries = 0;
        for (size_t i = startLines; i < log.lines.size(); ++i) {
            const std::string& line = log.lines[i];
            if (line.find(SaveFileName) != std::string::npos) {
                EXPECT_EQ(line.rfind("Failed to write save state: SaveState.bin (", 0), 0u) << line;
                ++tries;
            }
        }
        EXPECT_GE(tries, 2);
    }
    ASSERT_TRUE(disk->SetReadOnly(false));
    EXPECT_EQ(StoredFile(SaveFileName), save);
    EXPECT_EQ(StoredFile("Config.ini"), options);
    EXPECT_EQ(Names(), names);
}

TEST_F(TroubledDataFolder, RoomForOneCopyOfAFileIsEnoughForEverySave)
{
    ASSERT_LE(save.size(), 4096u);
    ASSERT_LE(options.size(), 4096u);
    disk->Fill(4096);
    const SavedGame before = SavedRun();
    {
        ProgramStart start(clock);
        ASSERT_TRUE(start.started);
        Game& game = start.app.game;
        ExpectSameTitle(TitleOf(start), normal, "room for one copy");
        PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
        start.Frames(120);
        ASSERT_EQ(game.screenState, ScreenPlaying);
        game.audioSettings.SfxVolume = 11;
        game.optionsDirty = true;
        start.Frames(60);
        ASSERT_LE(StoredFile(SaveFileName).size(), 4096u) << "one block still holds a copy";
        const SavedGame autosaved = SavedRun();
        EXPECT_TRUE(autosaved.HasRunState);
        EXPECT_GT(autosaved.GameTime, before.GameTime) << "the autosave landed";
        EXPECT_NE(StoredFile("Config.ini").find("SfxVolume=\"11\""), std::string::npos);

        game.playerDying = true; // the last stock is lost
        game.deathTimer = 0.01f;
        start.Frames(2);
        ASSERT_EQ(game.screenState, ScreenGameOver);
        start.Frames(1);
        EXPECT_FALSE(SavedRun().HasRunState) << "the game over landed";
    }
    ProgramStart later(clock);
    ASSERT_TRUE(later.started);
    EXPECT_NE(MainMenuItemAt(later.app.game, 0), MainMenuItem::ContinueGame) << "the run that died is not offered";
    EXPECT_GE(later.app.game.HighScore, 123456);
}

// A start killed at the wrong moment leaves temporaries that fill a nearly full disk.
TEST_F(TroubledDataFolder, WhatAKilledStartLeftIsRemovedBeforeTheFilesAreRead)
{
    const SavedGame before = SavedRun();
    const char* left[] = {"SaveState.bin.new", "Config.ini.new", "SaveState.bin.bak.new", "Config.ini.bak.new",
                          ".TitleStorageRead.tmp", ".SaveState.bin.tmp", ".Config.ini.tmp"};
    for (const char* name : left) {
        PlantStoredFile(name, std::string(name[0] == '.' ? 0 : 32 * 1024, 'k'));
    }
    disk->Fill(0);
    {
        CapturedLog log;
        ProgramStart start(clock);
        ASSERT_TRUE(start.started);
        Game& game = start.app.game;
        ExpectSameTitle(TitleOf(start), normal, "after a kill");
        EXPECT_EQ(log.Count("local copy"), 0) << "the room they held is free again";
        PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
        start.Frames(120);
        ASSERT_EQ(game.screenState, ScreenPlaying);
    }
    for (const char* name : left) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(UserStorageFolder() / name))) << name;
    }
    EXPECT_GT(SavedRun().GameTime, before.GameTime) << "the run is saved as it goes on";
}

// A file the player cannot open, in a folder the player can write, as after copying it with sudo.
TEST(SaveAcrossStarts, AStoredFileThePlayerCannotOpenIsMovedAsideAndSavingGoesOn)
{
    SdlSession sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    for (const char* name : {SaveFileName, "Config.ini"}) {
        const bool isSave = name == std::string(SaveFileName);
        FakeClock clock;
        for (const char* stale : {SaveFileName, "SaveState.bin.bak", "Config.ini", "Config.ini.bak"}) {
            fs::remove(UserStorageFolder() / stale);
        }
        PlayANewRunAndQuit(clock, 4321);
        const fs::path stored = UserStorageFolder() / name;
        const fs::path backup = UserStorageFolder() / (std::string(name) + ".bak");
        struct stat original{};
        ASSERT_EQ(stat(stored.c_str(), &original), 0);
        ASSERT_EQ(chmod(stored.c_str(), 0), 0);
        const NoFileAccessOverride asAPlayer;
        if (!asAPlayer.ok()) {
            GTEST_SKIP() << asAPlayer.why();
        }
        {
            ProgramStart start(clock);
            ASSERT_TRUE(start.started);
            Game& game = start.app.game;
            const ShownTitle shown = TitleOf(start);
            EXPECT_EQ(shown.canContinue, !isSave) << name;
            EXPECT_EQ(shown.language, isSave ? "de" : "en") << name << ": the readable file is shown";
            struct stat kept{};
            ASSERT_EQ(stat(backup.c_str(), &kept), 0) << name << " is moved aside by the first write";
            EXPECT_EQ(kept.st_ino, original.st_ino) << name << ": the same file, renamed";
            EXPECT_EQ(kept.st_mode & 0777, 0u);
            if (MainMenuItemAt(game, 0) == MainMenuItem::ContinueGame) {
                PushKey(SDL_SCANCODE_DOWN);
            }
            PushKey(SDL_SCANCODE_RETURN); // NEW GAME
            start.Frames(60);
            ASSERT_EQ(game.screenState, ScreenPlaying);
            game.Score = 99;
            start.Frames(60);
        }
        ProgramStart later(clock);
        ASSERT_TRUE(later.started);
        EXPECT_EQ(MainMenuItemAt(later.app.game, 0), MainMenuItem::ContinueGame) << name << ": the new run is saved";
        EXPECT_EQ(later.app.game.Score, 99) << name;
        fs::remove(backup);
    }
}

} // namespace
