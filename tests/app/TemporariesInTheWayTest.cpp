// The built game with FIFOs, and links to one, in the places of the files it writes beside its
// stored files: it starts, writes its files, leaves what the links point at alone, and ends on
// SIGTERM as it always does.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "ChildProcess.h"
#include "support/OptionsFiles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* OwnPlaces[] = {".SaveState.bin.tmp", ".Config.ini.tmp", ".TitleStorageRead.tmp",
                                     "SaveState.bin.new", "Config.ini.new"};

pid_t StartGame()
{
    char* argv[] = {const_cast<char*>(VQ_GAME_EXECUTABLE), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, VQ_GAME_EXECUTABLE, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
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

    const fs::path fifo = folder.parent_path() / "someone-elses-fifo";
    fs::remove_all(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const char* place : OwnPlaces) {
        fs::create_symlink(fifo, folder / place);
    }
    pid = StartGame();
    ASSERT_GT(pid, 0);
    const bool endedEarly = WaitFor(pid, std::chrono::milliseconds(1500), status);
    EXPECT_FALSE(endedEarly) << "ended by itself with " << status;
    if (!endedEarly) {
        EXPECT_TRUE(EndsCleanlyOnSigterm(pid)) << "no clean end within 6 s of SIGTERM";
    }
    EXPECT_TRUE(IsFifo(fifo)) << "what a link points at is not the game's";
    for (const char* place : {".SaveState.bin.tmp", ".Config.ini.tmp", ".TitleStorageRead.tmp"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / place))) << place << " was not cleared";
    }
    fs::remove(fifo);
}

} // namespace
