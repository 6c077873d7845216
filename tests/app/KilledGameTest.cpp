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
constexpr int FirstLifeMilliseconds = 2500; // long enough for a run to be saved once, even sanitized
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

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        const int lifetime = kill == 0 ? FirstLifeMilliseconds : life(dice);
        const bool ended = WaitFor(pid, std::chrono::milliseconds(lifetime), status);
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
        const std::string bytes = ReadAll(stored);
        SaveStreamReader reader;
        reader.data.assign(bytes.begin(), bytes.end());
        reader.size = uint32_t(bytes.size());
        Game read;
        ASSERT_EQ(ReadSaveStateStream(read, reader), SaveStreamRead::Complete) << "after kill " << kill;
        EXPECT_GE(read.HighScore, highScore) << "after kill " << kill;
        highScore = read.HighScore;
        savesWithARun += read.HasRunState ? 1 : 0;
        EXPECT_FALSE(fs::exists(stored.string() + ".bak")) << "the game never found its file damaged";
    }
    EXPECT_GT(savesWithARun, 0) << "the script played runs that were saved";
    RecordProperty("HighScore", std::to_string(highScore));
    std::printf("high score after %d kills: %lld, %d files held a run\n", KillCount,
                static_cast<long long>(highScore), savesWithARun);
}

} // namespace
