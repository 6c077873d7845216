#pragma once
// Config.ini as the game writes it, for the options tests.
#include <filesystem>
#include <string>
#include <vector>

// The written file with the start-up defaults, but for the graphics values that a first run
// takes from the desktop, and the display mode ("1" fullscreen, "0" a window).
std::string DefaultOptionsFile(const std::string& width = "1280", const std::string& height = "720",
                               const std::string& aspectMode = "widescreen", const std::string& fullscreen = "1");

// The user storage on disk: on a desktop it is the preference folder.
std::filesystem::path UserStorageFolder();
// Writes the bytes as a file of the user storage.
void PlantStoredFile(const std::string& name, const std::string& bytes);
// The bytes of a file of the user storage; empty when it is missing.
std::string StoredFile(const std::string& name);
// Config.ini and every file written beside it while it is stored.
void RemoveOptionsFiles();
