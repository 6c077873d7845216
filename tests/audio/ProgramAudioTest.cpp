// The built game with SDL's disk driver: the title music is heard, and without its music files
// the game still runs, silent, and ends cleanly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "app/ChildProcess.h"

namespace {

// Starts the real executable as a child process, lets it play for a while, and judges it by its
// exit status, its log and the samples it wrote. RunProgram sends SIGTERM, waits for the end, and
// only then reads the two output files back into a ProgramRun. Each test has its own scratch
// directory for those files. Two tests also copy the executable there, which separates it from the
// shipped Music folder and so decides which music files it can find.
struct ProgramRun {
    bool ended = false;
    // The raw wait status, to be read with WIFEXITED and WEXITSTATUS, and only once ended is true.
    int status = -1;
    std::string log;         // standard error
    std::vector<int16_t> heard; // the disk driver's samples, channels interleaved
};

std::string ReadAll(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, so a missing recording becomes a run
    // with no samples.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the executable for a while with the disk driver, then asks it to quit.
ProgramRun RunProgram(const std::filesystem::path& executable, const std::filesystem::path& scratch,
               std::chrono::milliseconds runFor)
{
    const std::filesystem::path recording = scratch / "heard.raw";
    const std::filesystem::path errors = scratch / "stderr.txt";
    std::vector<std::string> environment =
        ChildEnvironment("", {"SDL_AUDIO_DRIVER=disk", "SDL_AUDIO_DISK_OUTPUT_FILE=" + recording.string()});
    ProgramRun run;
    const pid_t pid = SpawnChild(executable.string(), environment, errors.string());
    if (pid < 0) {
        // The run still has ended false, so the tests stop at their first assertion.
        return run;
    }
    std::this_thread::sleep_for(runFor);
    kill(pid, SIGTERM);
    // The music fades out for 1.5 s before the program ends.
    run.ended = WaitFor(pid, std::chrono::seconds(5), run.status);
    if (!run.ended) {
        // SIGKILL cannot be ignored, and the waitpid after it reaps the child. The run keeps ended
        // false, so a forced end still fails the test.
        kill(pid, SIGKILL);
        waitpid(pid, &run.status, 0);
    }
    // The child is gone by now, so neither file can still grow.
    run.log = ReadAll(errors);
    const std::string bytes = ReadAll(recording);
    // Two bytes make a sample and an odd last byte is dropped: 5 bytes give 2 samples, and 4 bytes
    // are copied.
    run.heard.resize(bytes.size() / 2);
    std::memcpy(run.heard.data(), bytes.data(), run.heard.size() * 2);
    return run;
}

class ProgramAudio : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-program-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // which afterwards holds the directory's real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, so cleaning up cannot
        // fail the test.
        std::filesystem::remove_all(scratch, ignored);
    }
    std::filesystem::path scratch;
};

TEST_F(ProgramAudio, TitleMusicPlaysFromTheStartAndFadesOutAtExit)
{
    const ProgramRun run = RunProgram(VQ_GAME_EXECUTABLE, scratch, std::chrono::milliseconds(1500));
    ASSERT_TRUE(run.ended);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.log.find("using built-in defaults"), std::string::npos) << run.log;
    // 44100 frames of two channels, 88200 samples.
    const size_t second = 44100 * 2;
    // 1.5 s of running and the fade of 1.5 s make about 3 s, so 2 s leaves room for a slow start.
    // The check also keeps the subtraction below from wrapping.
    ASSERT_GT(run.heard.size(), second * 2) << run.log;
    EXPECT_GT(Peak(run.heard, 0, second), 1500) << "the menu music within the first second";
    // The last 50 ms before the device closed are the end of the fade.
    EXPECT_LT(Peak(run.heard, run.heard.size() - 4410, 4410), 800);
}

TEST_F(ProgramAudio, WithoutMusicFilesTheGameRunsSilentAndEndsCleanly)
{
    const std::filesystem::path copy = scratch / "velmora-quell";
    // The copy stands alone in the scratch directory, with no Music folder beside it.
    std::filesystem::copy_file(VQ_GAME_EXECUTABLE, copy);
    const ProgramRun run = RunProgram(copy, scratch, std::chrono::milliseconds(800));
    ASSERT_TRUE(run.ended);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_NE(run.log.find("Music pattern config 'Music/MusicPatterns.ini' could not be loaded or contains no valid "
                           "tracks; using built-in defaults"),
              std::string::npos)
        << run.log;
    // Both stages must fail in turn: first the pattern file, then the built-in set, whose music
    // files are absent too.
    EXPECT_NE(run.log.find("Failed to initialize built-in default music patterns"), std::string::npos);
    EXPECT_EQ(run.log.find("Music runtime unavailable"), std::string::npos) << "effects still work";
    EXPECT_EQ(Peak(run.heard, 0, run.heard.size()), 0);
}

TEST_F(ProgramAudio, WithoutThePatternFileTheBuiltInSetPlaysTheShippedFiles)
{
    const std::filesystem::path shipped = std::filesystem::path(VQ_GAME_EXECUTABLE).parent_path() / "Music";
    std::filesystem::create_directories(scratch / "Music");
    // Only the six sound files are copied; MusicPatterns.ini is left out so that the built-in set
    // has to be used.
    for (const char* name : {"MenuCredits", "Gameplay", "Water", "GameOver", "Invincibility", "DualWeapon"}) {
        const std::string file = std::string(name) + ".ogg";
        std::filesystem::copy_file(shipped / file, scratch / "Music" / file);
    }
    const std::filesystem::path copy = scratch / "velmora-quell";
    std::filesystem::copy_file(VQ_GAME_EXECUTABLE, copy);
    const ProgramRun run = RunProgram(copy, scratch, std::chrono::milliseconds(1200));
    ASSERT_TRUE(run.ended);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_NE(run.log.find("using built-in defaults"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Initialized music runtime with built-in default patterns"), std::string::npos) << run.log;
    EXPECT_GT(Peak(run.heard, 0, 44100 * 2), 1500) << "the menu music";
}

} // namespace
