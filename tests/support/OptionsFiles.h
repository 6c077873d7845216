#pragma once
// Config.ini as the game writes it, and the SDL log lines of a scope, for the options tests.
#include <SDL3/SDL.h>

#include <filesystem>
#include <string>
#include <vector>

// The written file with the start-up defaults, but for the graphics values that a first run
// takes from the desktop.
std::string DefaultOptionsFile(const std::string& width = "1280", const std::string& height = "720",
                               const std::string& aspectMode = "widescreen");

// The user storage on disk: on a desktop it is the preference folder.
std::filesystem::path UserStorageFolder();
// Writes the bytes as a file of the user storage.
void PlantStoredFile(const std::string& name, const std::string& bytes);
// The bytes of a file of the user storage; empty when it is missing.
std::string StoredFile(const std::string& name);
// Config.ini and every file written beside it while it is stored.
void RemoveOptionsFiles();

// Collects the SDL log lines written while it lives.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Lines that contain the text.
    int Count(const std::string& text) const;

    std::vector<std::string> lines;

private:
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};
