// The real executable, started headless with the test's temporary HOME.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "ChildProcess.h"

extern char** environ;

namespace {

TEST(Executable, RunsFramesAndQuitsCleanlyOnSigterm)
{
    char* argv[] = {const_cast<char*>(VQ_GAME_EXECUTABLE), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VQ_GAME_EXECUTABLE, nullptr, nullptr, argv, environ), 0);

    int status = 0;
    // Still running after a second: the frame loop is going.
    ASSERT_FALSE(WaitFor(pid, std::chrono::milliseconds(1000), status)) << "exited early with " << status;

    kill(pid, SIGTERM);
    // The title music fades out for 1.5 s before the program ends.
    const bool ended = EndedWithin(pid, std::chrono::milliseconds(4000), status);
    ASSERT_TRUE(ended) << "no shutdown within 4 s of SIGTERM";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Executable, EndsWithOneWhenSdlCannotStart)
{
    // A video driver that does not exist makes SDL_Init fail.
    std::vector<std::string> environment = ChildEnvironment("", {"SDL_VIDEO_DRIVER=no-such-driver"});
    const pid_t pid = SpawnChild(VQ_GAME_EXECUTABLE, environment);
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool ended = EndedWithin(pid, std::chrono::milliseconds(5000), status);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
