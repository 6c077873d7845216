#pragma once
// The built game started as a child process.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "app/Game.h"
#include "persist/SaveState.h"

extern char** environ;

// This process's environment for a child, with each NAME=value of `over` in place of the entry it
// names, and the library (unless empty) preloaded ahead of the sanitizer runtime, which is told so.
inline std::vector<std::string> ChildEnvironment(const std::string& preload, const std::vector<std::string>& over = {})
{
    std::vector<std::string> environment;
    std::string asanOptions = "verify_asan_link_order=0";
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('=') + 1);
        if (!preload.empty() && name == "LD_PRELOAD=") {
            continue;
        }
        if (!preload.empty() && name == "ASAN_OPTIONS=") {
            asanOptions = std::string(text.substr(name.size())) + ":" + asanOptions;
            continue;
        }
        bool replaced = false;
        for (const std::string& entryOver : over) {
            replaced = replaced || entryOver.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            environment.emplace_back(text);
        }
    }
    if (!preload.empty()) {
        environment.push_back("LD_PRELOAD=" + preload);
        environment.push_back("ASAN_OPTIONS=" + asanOptions);
    }
    environment.insert(environment.end(), over.begin(), over.end());
    return environment;
}

// Starts the program with the environment, its standard output going nowhere and its standard
// error into errorFile; the child's pid, or -1.
inline pid_t SpawnChild(const std::string& program, std::vector<std::string>& environment,
                        const std::string& errorFile = "/dev/null")
{
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int result = posix_spawn(&pid, path.c_str(), &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    return result == 0 ? pid : -1;
}

// Waits up to timeout for the child; returns true with its status when it ended.
inline bool WaitFor(pid_t pid, std::chrono::milliseconds timeout, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits up to timeout for the child; one still running then is killed and reaped. True when it
// ended by itself, with its status.
inline bool EndedWithin(pid_t pid, std::chrono::milliseconds timeout, int& status)
{
    if (WaitFor(pid, timeout, status)) {
        return true;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// The save file a child wrote, read whole into game; false when it is not there or not complete.
inline bool ReadSavedGame(const std::filesystem::path& stored, Game& game)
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
