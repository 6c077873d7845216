/*
 * Builds the expected text of a settings file and gives tests raw byte access to the folder where
 * it is kept. The planting, reading and removing helpers all resolve names against
 * UserStorageFolder, so they work on the disk directly and not through a storage object.
 */
#include "support/OptionsFiles.h"

#include <fstream>
#include <iterator>

#include "persist/Storage.h"

std::string DefaultOptionsFile(const std::string& width, const std::string& height, const std::string& aspectMode,
                               const std::string& fullscreen)
{
    const std::vector<std::string> lines = {
        "[Options]", "ControlsDevice=\"keyboard\"", "Language=\"en\"", "",
        "[ControlsKeyboard]", "MoveLeft=\"80\"", "MoveRight=\"79\"", "Fire=\"224\"", "Bomb=\"27\"", "Heal=\"44\"", "",
        "[ControlsGamepad]", "Fire=\"0\"", "Bomb=\"2\"", "Heal=\"3\"", "Confirm=\"0\"", "Back=\"1\"", "",
        "[ControlsJoystick]", "Fire=\"0\"", "Bomb=\"1\"", "Heal=\"2\"", "Confirm=\"0\"", "Back=\"3\"", "",
        "[Graphics]", "ResolutionWidth=\"" + width + "\"", "ResolutionHeight=\"" + height + "\"",
        "AspectMode=\"" + aspectMode + "\"", "RefreshRate=\"0\"", "Fullscreen=\"" + fullscreen + "\"",
        "VSync=\"1\"", "",
        "[Audio]", "MasterVolume=\"100\"", "MusicVolume=\"50\"", "SfxVolume=\"75\"", "MusicEnabled=\"1\"",
        "SfxEnabled=\"1\""};
    // CR LF between lines, none after the last.
    std::string text;
    for (const std::string& line : lines) {
        // The first entry is not empty, so empty text marks only the start. An empty entry still
        // adds its separator, which leaves a blank line before the next section.
        if (!text.empty()) {
            text += "\r\n";
        }
        text += line;
    }
    return text;
}

std::filesystem::path UserStorageFolder()
{
    // The name is a placeholder that parent_path drops again.
    return std::filesystem::path(PrefFilePath("x")).parent_path();
}

void PlantStoredFile(const std::string& name, const std::string& bytes)
{
    // Binary mode keeps CR LF and other bytes exactly as given.
    std::ofstream out(UserStorageFolder() / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string StoredFile(const std::string& name)
{
    std::ifstream in(UserStorageFolder() / name, std::ios::binary);
    // An empty file gives the same result as a missing one.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemoveOptionsFiles()
{
    std::error_code ignored;
    for (const char* name : {"Config.ini", "Config.ini.bak", "Config.ini.new", ".Config.ini.tmp"}) {
        // remove_all also clears a folder planted under one of these names.
        std::filesystem::remove_all(UserStorageFolder() / name, ignored);
    }
}
