#pragma once
#include <string>
#include <unordered_map>
#include <vector>

// One language the player can choose.
struct LanguageInfo {
    std::string code; // normalised: lower case, no blanks
    std::string Name; // display name
    std::string File; // catalog path as title storage takes it
};

// The languages on offer and the catalog of the language in use.
struct LocalizationRecord {
    std::vector<LanguageInfo> languages;
    std::unordered_map<std::string, std::string> texts; // text key -> shown text
    std::string Default = "en";
    std::string Fallback = "en";
    std::string currentLanguage = "en";
    bool loaded = false;
};

// The one localisation state of the program: empty, with every code "en", until the catalogs
// are loaded.
extern LocalizationRecord LocalizationState;
