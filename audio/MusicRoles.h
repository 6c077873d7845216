#pragma once
// The music roles with their default pattern names and built-in files, and the fade times: the
// runtime's defaults, the built-in pattern set and the composed music all start from this table.
#include <cstdint>

struct MusicRole {
    const char* key;      // key of the role in the Music section
    const char* pattern;  // pattern name the role starts with
    const char* fileName; // audio of that pattern in the built-in set, relative to the program's folder
};

enum MusicRoleIndex { MenuRole, GameplayRole, WaterRole, GameOverRole, InvincibilityRole, DualWeaponRole };

// In the order the Music section is read and written.
inline constexpr MusicRole MusicRoles[] = {
    {"MenuPattern", "MENU", "Music/MenuCredits.ogg"},
    {"GameplayPattern", "GAMEPLAY", "Music/Gameplay.ogg"},
    {"WaterPattern", "WATER", "Music/Water.ogg"},
    {"GameOverPattern", "GAMEOVER", "Music/GameOver.ogg"},
    {"InvincibilityPattern", "INVINCIBILITY", "Music/Invincibility.ogg"},
    {"DualWeaponPattern", "DUALWEAPON", "Music/DualWeapon.ogg"},
};
inline constexpr int MusicRoleCount = int(sizeof(MusicRoles) / sizeof(MusicRoles[0]));

inline constexpr const char* MusicPatternsFile = "Music/MusicPatterns.ini";
inline constexpr const char* MusicSection = "Music";
inline constexpr const char* PatternSectionPrefix = "Pattern.";
inline constexpr const char* FadeInKey = "FadeInMs";
inline constexpr const char* FadeOutKey = "FadeOutMs";
inline constexpr int32_t DefaultFadeInMs = 350;
inline constexpr int32_t DefaultFadeOutMs = 1500;
