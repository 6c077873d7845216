// The built game with FIFOs, and links to one, in the places of the files it writes beside its
// stored files: it starts, reads and writes its files, leaves what the links point at alone, and
// ends on SIGTERM as it always does.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "ChildProcess.h"
#include "persist/SaveBytes.h"
#include "support/OptionsFiles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* OwnPlaces[] = {".SaveState.bin.tmp", ".Config.ini.tmp", ".TitleStorageRead.tmp",
                                     "SaveState.bin.new", "Config.ini.new"};

// The game with this process's environment, or the one given; its error output reaches the test log.
pid_t StartGame(std::vector<std::string> environment = {})
{
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(VQ_GAME_EXECUTABLE), nullptr};
    pid_t pid = 0;
    char* const* childEnvironment = environment.empty() ? environ : envp.data();
    return posix_spawn(&pid, VQ_GAME_EXECUTABLE, nullptr, nullptr, argv, childEnvironment) == 0 ? pid : -1;
}

// The text with the first "key=..." line's value replaced.
std::string WithValue(std::string text, const std::string& key, const std::string& value)
{
    const size_t at = text.find(key + "=\"");
    const size_t end = text.find('"', at + key.size() + 2);
    return text.replace(at, end + 1 - at, key + "=\"" + value + "\"");
}

// SIGTERM, then the usual shutdown with its music fade-out; true when the game ended with 0.
bool EndsCleanlyOnSigterm(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    const bool ended = WaitFor(pid, std::chrono::milliseconds(6000), status);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool IsFifo(const fs::path& path)
{
    return fs::is_fifo(fs::symlink_status(path));
}

TEST(TemporariesInTheWay, AFirstStartWritesItsFilesPastFifos)
{
    const fs::path folder = UserStorageFolder();
    for (const char* name : {"SaveState.bin", "Config.ini"}) {
        fs::remove_all(folder / name);
    }
    for (const char* place : OwnPlaces) {
        fs::remove_all(folder / place);
        ASSERT_EQ(mkfifo((folder / place).c_str(), 0600), 0) << place;
    }
    const pid_t pid = StartGame();
    ASSERT_GT(pid, 0);
    // The first frame writes a fresh save file and the default options.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int status = 0;
    while (!(fs::is_regular_file(folder / "SaveState.bin") && fs::is_regular_file(folder / "Config.ini"))
           && std::chrono::steady_clock::now() < deadline && !WaitFor(pid, std::chrono::milliseconds(50), status)) {
    }
    const bool written = fs::is_regular_file(folder / "SaveState.bin") && fs::is_regular_file(folder / "Config.ini");
    EXPECT_TRUE(EndsCleanlyOnSigterm(pid)) << "no clean end within 6 s of SIGTERM";
    EXPECT_TRUE(written) << "the first frame's files were not written";
    for (const char* place : OwnPlaces) {
        EXPECT_FALSE(IsFifo(folder / place)) << place << " was not cleared";
    }
}

TEST(TemporariesInTheWay, ALaterStartReadsItsFilesPastLinksToAFifo)
{
    const fs::path folder = UserStorageFolder();
    // A start with nothing in the way writes the files that later starts read.
    for (const char* place : OwnPlaces) {
        fs::remove_all(folder / place);
    }
    pid_t pid = StartGame();
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_FALSE(WaitFor(pid, std::chrono::milliseconds(1500), status));
    ASSERT_TRUE(EndsCleanlyOnSigterm(pid));
    ASSERT_TRUE(fs::is_regular_file(folder / "SaveState.bin"));
    ASSERT_TRUE(fs::is_regular_file(folder / "Config.ini"));

    // What the later start must show it read: a run to continue and options of the player's own.
    using namespace savebytes;
    PlantStoredFile("SaveState.bin", SaveFile(888888, true, Key("Score", I64(777)) + Key("GameTime", Dbl(100.0))));
    const std::string written = StoredFile("Config.ini");
    PlantStoredFile("Config.ini", WithValue(WithValue(written, "MasterVolume", "3"), "Language", "de"));

    const fs::path fifo = folder.parent_path() / "someone-elses-fifo";
    fs::remove_all(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const char* place : OwnPlaces) {
        fs::create_symlink(fifo, folder / place);
    }
    // The scripted player presses Return on the title: CONTINUE GAME when the run was read.
    pid = StartGame(ChildEnvironment(VQ_SCRIPTED_PLAYER_LIBRARY));
    ASSERT_GT(pid, 0);
    int64_t savedHighScore = 0;
    const auto continued = [&] {
        Game saved;
        const bool read = ReadSavedGame(folder / "SaveState.bin", saved);
        savedHighScore = saved.HighScore;
        return read && saved.HasRunState && saved.GameTime > 100.0f;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool endedEarly = false;
    while (!continued() && std::chrono::steady_clock::now() < deadline
           && !(endedEarly = WaitFor(pid, std::chrono::milliseconds(50), status))) {
    }
    EXPECT_FALSE(endedEarly) << "ended by itself with " << status;
    if (!endedEarly) {
        EXPECT_TRUE(EndsCleanlyOnSigterm(pid)) << "no clean end within 6 s of SIGTERM";
    }
    EXPECT_TRUE(continued()) << "the saved run was read and went on";
    EXPECT_GE(savedHighScore, 888888) << "the high score was read";
    const std::string options = StoredFile("Config.ini");
    EXPECT_NE(options.find("MasterVolume=\"3\""), std::string::npos) << "the options were read, not replaced";
    EXPECT_NE(options.find("Language=\"de\""), std::string::npos);
    EXPECT_TRUE(IsFifo(fifo)) << "what a link points at is not the game's";
    for (const char* place : {".SaveState.bin.tmp", ".Config.ini.tmp", ".TitleStorageRead.tmp"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / place))) << place << " was not cleared";
    }
    fs::remove(fifo);
}

} // namespace
