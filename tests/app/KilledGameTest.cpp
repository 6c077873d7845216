// The built game, playing a run from scripted input, killed with SIGKILL at pseudo-random
// instants: after every kill SaveState.bin decodes completely and the high score never went down.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "ChildProcess.h"
#include "app/Game.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"

namespace {

namespace fs = std::filesystem;

constexpr int KillCount = 30;
// The first start lives until its file holds a run, so that every later one continues it.
constexpr auto FirstRunSavedWithin = std::chrono::seconds(20);
constexpr int ShortestLifeMilliseconds = 100;
constexpr int LongestLifeMilliseconds = 1100;

// Lets the game play until its file holds a run (the commit is a rename, so the file can be read
// at any time), within the bound; false when the game ended or the bound passed first.
bool PlayUntilARunIsSaved(pid_t pid, const fs::path& stored)
{
    const auto deadline = std::chrono::steady_clock::now() + FirstRunSavedWithin;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline && !WaitFor(pid, std::chrono::milliseconds(50), status)) {
        Game read;
        if (ReadSavedGame(stored, read) && read.HasRunState) {
            return true;
        }
    }
    return false;
}

TEST(KilledGame, SaveFileSurvivesSigkillAtAnyInstant)
{
    const fs::path stored = PrefFilePath(SaveFileName);
    ASSERT_FALSE(stored.empty());
    for (const char* suffix : {"", ".new", ".bak"}) {
        fs::remove(stored.string() + suffix);
    }
    std::vector<std::string> environment = ChildEnvironment(VQ_SCRIPTED_PLAYER_LIBRARY);
    std::mt19937 dice(20261219);
    std::uniform_int_distribution<int> life(ShortestLifeMilliseconds, LongestLifeMilliseconds);

    int64_t highScore = 0;
    int savesWithARun = 0;
    bool written = false;
    for (int kill = 0; kill < KillCount; ++kill) {
        const pid_t pid = SpawnChild(VQ_GAME_EXECUTABLE, environment);
        ASSERT_GT(pid, 0);
        int status = 0;
        if (kill == 0 && !PlayUntilARunIsSaved(pid, stored)) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "no run was saved within the bound";
        }
        // The first start is killed as soon as its run is saved.
        const bool ended = EndedWithin(pid, std::chrono::milliseconds(kill > 0 ? life(dice) : 0), status);
        ASSERT_FALSE(ended) << "the game ended by itself, status " << status << ", start " << kill;

        if (!fs::exists(stored)) {
            ASSERT_FALSE(written) << "once written, the file is always there; start " << kill;
            continue;
        }
        written = true;
        Game read;
        ASSERT_TRUE(ReadSavedGame(stored, read)) << "decodes completely after kill " << kill;
        EXPECT_GE(read.HighScore, highScore) << "after kill " << kill;
        highScore = read.HighScore;
        savesWithARun += read.HasRunState ? 1 : 0;
        EXPECT_FALSE(fs::exists(stored.string() + ".bak")) << "the game never found its file damaged";
    }
    RecordProperty("HighScore", std::to_string(highScore));
    std::printf("high score after %d kills: %lld, %d files held a run\n", KillCount,
                static_cast<long long>(highScore), savesWithARun);
}

} // namespace
