#pragma once
// Game data read from a temporary folder for one scope, through the real title-storage loader.
#include <filesystem>
#include <string>

class ScopedGameDataFolder {
public:
    // A fresh, empty folder that title storage and the program-folder fallback both read from.
    ScopedGameDataFolder();
    // Back to the program's own folder; the temporary folder is removed.
    ~ScopedGameDataFolder();
    ScopedGameDataFolder(const ScopedGameDataFolder&) = delete;
    ScopedGameDataFolder& operator=(const ScopedGameDataFolder&) = delete;

    // Writes the bytes to the relative path (such as "Localization/De.ini"), creating its folders.
    void Write(const std::string& relativePath, const std::string& bytes) const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};
