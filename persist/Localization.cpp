#include "persist/Localization.h"

#include "app/Game.h"
#include "persist/IniValues.h"

// Stand-ins until the catalogs are read.
void InitLocalization(Game&) {}

bool LoadCatalogFile(const std::string&)
{
    return false;
}

const LanguageInfo* FindLanguage(const std::string& code)
{
    if (code.empty()) {
        return nullptr;
    }
    for (const LanguageInfo& language : LocalizationState.languages) {
        if (language.code == code) {
            return &language;
        }
    }
    return nullptr;
}

std::string NormalizeLanguageCode(const std::string& code)
{
    std::string normalized;
    for (const char c : ToLower(code)) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') {
            normalized += c;
        }
    }
    return normalized.empty() ? std::string("en") : normalized;
}
