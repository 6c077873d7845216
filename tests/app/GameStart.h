#pragma once
// The built game copied with its data into a folder of its own and started there, with a home of
// its own and the scripted player: watched to its first frame and a played run, then asked to quit.
// For tests about what the files beside the game or in the user's folder do to a whole start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "app/ChildProcess.h"
#include "app/Game.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"

// The bound holds for the optimised game; unoptimised and under the sanitizers a start takes
// several times as long.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
inline constexpr std::chrono::milliseconds GameFirstFrameWithin{10000};
#else
inline constexpr std::chrono::milliseconds GameFirstFrameWithin{2000};
#endif
// A slower first frame is still waited for, so that a failure tells how slow it was.
inline constexpr std::chrono::milliseconds GameFirstFrameWaitedFor{30000};
// After the first frame the scripted player picks NEW GAME; the run is saved as it plays.
inline constexpr std::chrono::milliseconds GameRunSavedWithin{10000};
// The music fades out for 1.5 s before the program ends.
inline constexpr std::chrono::milliseconds GameQuitWithin{6000};

// What a start may take beside a normal one.
inline constexpr long GamePeakMemoryMultiple = 3;

// A copy of the game: the executable with Localization/ and Music/ beside it, and a home.
struct GameCopy {
    std::filesystem::path folder;
    std::filesystem::path executable;
    std::filesystem::path home;
    std::filesystem::path userFolder; // the user storage and preference folder inside home
};

// What one start showed.
struct GameStart {
    bool started = false;
    double firstFrameSeconds = -1; // from the spawn; -1 when no frame came
    bool runSaved = false;         // NEW GAME played and its run saved
    bool ended = false;
    int status = -1;
    long peakKilobytes = 0; // the child's own peak resident memory, 0 when it was never read
    std::string log;        // standard error
};

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game and its data copied into the folder (made when missing), with an empty home beside them.
inline GameCopy CopyGame(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(VQ_GAME_EXECUTABLE);
    GameCopy copy;
    copy.folder = folder;
    copy.executable = folder / built.filename();
    copy.home = folder / "home";
    copy.userFolder = copy.home / ".local/share" / StorageOrganization / StorageApplication;
    fs::create_directories(copy.userFolder);
    fs::copy_file(built, copy.executable);
    for (const char* data : {"Localization", "Music"}) {
        fs::copy(built.parent_path() / data, folder / data, fs::copy_options::recursive);
    }
    return copy;
}

// The child's peak resident memory so far (VmHWM), 0 once it has ended.
inline long ChildPeakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// One start of the copy: the first frame writes the save file (there is none before it), the
// scripted player chooses NEW GAME, and once the run is saved the game gets SIGTERM. The peak is
// what the game reports as it ends; a game that had to be killed reports nothing, and the highest
// reading taken while it ran stands instead.
inline GameStart StartAndQuit(const GameCopy& copy)
{
    namespace fs = std::filesystem;
    using namespace std::chrono_literals;
    const fs::path errors = copy.folder / "stderr.txt";
    const fs::path peakReport = copy.folder / "peak-kib.txt";
    const fs::path stored = copy.userFolder / SaveFileName;
    std::vector<std::string> over = {"HOME=" + copy.home.string(), "VQ_PEAK_MEMORY_FILE=" + peakReport.string()};
    for (const char* name : {"XDG_DATA_HOME=.local/share", "XDG_CONFIG_HOME=.config", "XDG_CACHE_HOME=.cache",
                             "XDG_STATE_HOME=.local/state"}) {
        const std::string entry = name;
        const size_t equals = entry.find('=');
        const fs::path path = copy.home / entry.substr(equals + 1);
        fs::create_directories(path);
        over.push_back(entry.substr(0, equals + 1) + path.string());
    }
    std::vector<std::string> environment = ChildEnvironment(VQ_SCRIPTED_PLAYER_LIBRARY, over);

    GameStart figures;
    const auto spawned = std::chrono::steady_clock::now();
    const pid_t pid = SpawnChild(copy.executable.string(), environment, errors.string());
    if (pid <= 0) {
        return figures;
    }
    figures.started = true;
    // Watches the child until it ends, the condition holds or the time is up.
    const auto watch = [&](std::chrono::milliseconds timeout, const auto& done) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!figures.ended && !done() && std::chrono::steady_clock::now() < deadline) {
            figures.peakKilobytes = std::max(figures.peakKilobytes, ChildPeakKilobytes(pid));
            figures.ended = waitpid(pid, &figures.status, WNOHANG) == pid;
            std::this_thread::sleep_for(5ms);
        }
    };
    watch(GameFirstFrameWaitedFor, [&] { return fs::exists(stored); });
    if (fs::exists(stored)) {
        figures.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
        watch(GameRunSavedWithin, [&] {
            Game read;
            return (figures.runSaved = ReadSavedGame(stored, read) && read.HasRunState);
        });
    }
    if (!figures.ended) {
        kill(pid, SIGTERM);
        watch(GameQuitWithin, [] { return false; });
    }
    if (!figures.ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &figures.status, 0);
    }
    const std::string reported = ReadWholeFile(peakReport);
    if (!reported.empty()) {
        figures.peakKilobytes = std::max(figures.peakKilobytes, std::stol(reported));
    }
    figures.log = ReadWholeFile(errors);
    return figures;
}

// How often the text stands in the log.
inline int Occurrences(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

// What every start must show, whatever the files held: a first frame within the bound, NEW GAME
// played and saved, and a quit on SIGTERM with exit code 0.
inline void ExpectPlayedAndQuit(const GameStart& figures)
{
    ASSERT_TRUE(figures.started);
    EXPECT_GE(figures.firstFrameSeconds, 0) << "no frame at all\n" << figures.log;
    EXPECT_LE(figures.firstFrameSeconds, std::chrono::duration<double>(GameFirstFrameWithin).count());
    EXPECT_TRUE(figures.runSaved) << "NEW GAME plays and saves its run\n" << figures.log;
    EXPECT_TRUE(figures.ended) << "quits on SIGTERM\n" << figures.log;
    EXPECT_TRUE(WIFEXITED(figures.status)) << "status " << figures.status << "\n" << figures.log;
    EXPECT_EQ(WEXITSTATUS(figures.status), 0) << figures.log;
    EXPECT_GT(figures.peakKilobytes, 0);
}

// The start's peak against the reference start's: within GamePeakMemoryMultiple of it.
inline void ExpectPeakWithinASmallMultiple(const GameStart& figures, const GameStart& reference)
{
    EXPECT_GT(reference.peakKilobytes, 0);
    EXPECT_LE(figures.peakKilobytes, GamePeakMemoryMultiple * reference.peakKilobytes)
        << "peak " << figures.peakKilobytes << " KiB beside " << reference.peakKilobytes << " KiB";
}

inline void PrintGameStart(const char* name, const GameStart& figures)
{
    std::printf("%-40s first frame %6.3f s, peak %7ld KiB\n", name, figures.firstFrameSeconds, figures.peakKilobytes);
}

// Another start of the same copy: its home as the last start left it, but for the save file, whose
// writing shows the first frame.
inline GameStart StartAgainAndQuit(const GameCopy& copy)
{
    std::filesystem::remove(copy.userFolder / SaveFileName);
    return StartAndQuit(copy);
}
