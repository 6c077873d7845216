// The built game, playing a run from scripted input, killed with SIGKILL at pseudo-random
// instants: after every kill SaveState.bin decodes completely and the high score never went down.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "ChildProcess.h"
#include "app/Game.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int KillCount = 30;
// The first start lives until its file holds a run, so that every later one continues it.
constexpr auto FirstRunSavedWithin = std::chrono::seconds(20);
constexpr int ShortestLifeMilliseconds = 100;
constexpr int LongestLifeMilliseconds = 1100;

// This process's environment with the scripted player preloaded into the child.
std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> environment;
    std::string asanOptions = "verify_asan_link_order=0"; // the preloaded library comes before the runtime
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (text.rfind("LD_PRELOAD=", 0) == 0) {
            continue;
        }
        if (text.rfind("ASAN_OPTIONS=", 0) == 0) {
            asanOptions = std::string(text.substr(13)) + ":" + asanOptions;
            continue;
        }
        environment.emplace_back(text);
    }
    environment.push_back(std::string("LD_PRELOAD=") + VQ_SCRIPTED_PLAYER_LIBRARY);
    environment.push_back("ASAN_OPTIONS=" + asanOptions);
    return environment;
}

pid_t StartGame(std::vector<std::string>& environment)
{
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(VQ_GAME_EXECUTABLE), nullptr};
    pid_t pid = 0;
    const int result = posix_spawn(&pid, VQ_GAME_EXECUTABLE, &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return result == 0 ? pid : -1;
}

// The stored file read whole into game; false when it is not there or not complete.
bool ReadStored(const fs::path& stored, Game& game)
{
    std::ifstream in(stored, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SaveStreamReader reader;
    reader.data.assign(bytes.begin(), bytes.end());
    reader.size = uint32_t(bytes.size());
    return ReadSaveStateStream(game, reader) == SaveStreamRead::Complete;
}

// Lets the game play until its file holds a run (the commit is a rename, so the file can be read
// at any time), within the bound; false when the game ended or the bound passed first.
bool PlayUntilARunIsSaved(pid_t pid, const fs::path& stored)
{
    const auto deadline = std::chrono::steady_clock::now() + FirstRunSavedWithin;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline && !WaitFor(pid, std::chrono::milliseconds(50), status)) {
        Game read;
        if (ReadStored(stored, read) && read.HasRunState) {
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
    std::vector<std::string> environment = ChildEnvironment();
    std::mt19937 dice(20261219);
    std::uniform_int_distribution<int> life(ShortestLifeMilliseconds, LongestLifeMilliseconds);

    int64_t highScore = 0;
    int savesWithARun = 0;
    bool written = false;
    for (int kill = 0; kill < KillCount; ++kill) {
        const pid_t pid = StartGame(environment);
        ASSERT_GT(pid, 0);
        int status = 0;
        if (kill == 0 && !PlayUntilARunIsSaved(pid, stored)) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "no run was saved within the bound";
        }
        const bool ended = kill > 0 && WaitFor(pid, std::chrono::milliseconds(life(dice)), status);
        if (!ended) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_FALSE(ended) << "the game ended by itself, status " << status << ", start " << kill;

        if (!fs::exists(stored)) {
            ASSERT_FALSE(written) << "once written, the file is always there; start " << kill;
            continue;
        }
        written = true;
        Game read;
        ASSERT_TRUE(ReadStored(stored, read)) << "decodes completely after kill " << kill;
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
