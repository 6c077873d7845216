/*
 * Points the game data at a fresh temporary folder and resets that setting before the folder is
 * deleted. Removal errors go into an error_code, so the destructor does not throw over them.
 */
#include "support/GameDataFolder.h"

#include <fstream>

#include "persist/Storage.h"
#include "support/Headless.h"

ScopedGameDataFolder::ScopedGameDataFolder() : root_(MakeTemporaryHome())
{
    SetGameDataFolder(root_.string() + "/");
}

ScopedGameDataFolder::~ScopedGameDataFolder()
{
    SetGameDataFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ScopedGameDataFolder::Write(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path path = root_ / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
