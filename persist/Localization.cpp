/*
 * Fills the shared LocalizationState with the languages on offer and the texts of the one in use.
 * InitLocalization resets the state, takes the language list from the game data or keeps a
 * built-in one, and settles the default and fallback codes. It then loads the fallback catalog and
 * the chosen one over it. The list has to be in place before a code is looked up, because
 * FindLanguage searches the state.
 */
#include "persist/Localization.h"

#include <SDL3/SDL.h>

#include <vector>

#include "app/Game.h"
#include "ini/IniEncoding.h"
#include "persist/IniValues.h"
#include "persist/Storage.h"

namespace {

constexpr const char* LanguagesFile = "Localization/Languages.ini";
constexpr const char* LanguageSectionPrefix = "Language.";
constexpr const char* LanguagesSection = "Languages";

// Offered when the language list cannot be read.
std::vector<LanguageInfo> BuiltInLanguages()
{
    // These must include "en", the code a fresh LocalizationRecord has as Default and Fallback,
    // since InitLocalization dereferences the look-up of both.
    return {
        {"en", "English", "Localization/En.ini"},
        {"de", "Deutsch", "Localization/De.ini"},
    };
}

// The result points into the given vector and is valid only until that vector changes.
const LanguageInfo* FindIn(const std::vector<LanguageInfo>& languages, const std::string& code)
{
    for (const LanguageInfo& language : languages) {
        if (language.code == code) {
            return &language;
        }
    }
    return nullptr;
}

// False, logged, for a language the game cannot offer: a code too long or not UTF-8 (it is written
// into Config.ini) or a catalog path outside the data folder. The section is named by its place
// among the language sections, since the code itself may be unprintable.
bool IsUsableLanguage(size_t sectionNumber, const std::string& code, const std::string& file)
{
    // Needed only for the conversion to report success or failure; the units themselves are not
    // used.
    std::u16string units;
    if (code.size() > LanguageCodeMaxBytes) {
        SDL_Log("Language section %zu of %s has a code of %zu bytes, more than %zu; skipping", sectionNumber,
                LanguagesFile, code.size(), LanguageCodeMaxBytes);
    } else if (!qorINI::Utf8ToUtf16(code, units)) {
        SDL_Log("Language section %zu of %s has a code that is not UTF-8; skipping", sectionNumber, LanguagesFile);
    } else if (!IsSafeRelativePath(file)) {
        SDL_Log("Language '%s' has unsafe File '%s' in %s; skipping", code.c_str(), file.c_str(), LanguagesFile);
    } else {
        return true;
    }
    return false;
}

// The language sections of the list, in file order; the first of each code wins.
std::vector<LanguageInfo> ReadLanguageSections(const qorINI::qorINIStream& document)
{
    const std::string prefix = LanguageSectionPrefix;
    std::vector<LanguageInfo> accepted;
    size_t sectionNumber = 0;
    for (const qorINI::qorINISection& section : document.sections) {
        // The dot in the prefix keeps the "Languages" section out: its ninth character is 's', not
        // '.'.
        if (section.name == qorINI::GlobalSectionName || section.name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // Counted before any check, so refused sections keep their place in the numbering used by
        // the log.
        ++sectionNumber;
        // "Language.DE" gives "de", and a bare "Language." gives "en".
        const std::string code = NormalizeLanguageCode(section.name.substr(prefix.size()));
        const std::string file = IniGetString(document, section.name, "File", "");
        if (file.empty() || !IsUsableLanguage(sectionNumber, code, file)) {
            continue;
        }
        // Only accepted entries are searched, so a refused section does not block a later one with
        // the same code.
        if (FindIn(accepted, code)) {
            SDL_Log("Duplicate language code '%s' in %s", code.c_str(), LanguagesFile);
            continue;
        }
        accepted.push_back({code, IniGetString(document, section.name, "Name", code), file});
    }
    return accepted;
}

// Takes the list and its default and fallback codes from the file, or keeps the built-in ones.
void LoadLanguageList()
{
    qorINI::qorINIStream document;
    std::vector<LanguageInfo> accepted;
    if (LoadTitleStorageIni(LanguagesFile, document)) {
        accepted = ReadLanguageSections(document);
    }
    // A list that was read but has no usable section is treated like one that was not read.
    if (accepted.empty()) {
        SDL_Log("Localization catalog '%s' could not be loaded; using built-in defaults", LanguagesFile);
        return;
    }
    LocalizationRecord& state = LocalizationState;
    state.languages = std::move(accepted);
    state.Default = NormalizeLanguageCode(IniGetString(document, LanguagesSection, "Default", state.Default));
    state.Fallback = NormalizeLanguageCode(IniGetString(document, LanguagesSection, "Fallback", state.Fallback));
    // With only "de" and "fr" listed and no Default key, Default is still "en" here, which is not
    // listed, so it becomes "de". An unlisted Fallback then follows it, which is why Default is
    // settled first.
    if (!FindLanguage(state.Default)) {
        state.Default = state.languages.front().code;
    }
    if (!FindLanguage(state.Fallback)) {
        state.Fallback = state.Default;
    }
}

} // namespace

void InitLocalization(Game& game)
{
    LocalizationRecord& state = LocalizationState;
    // Without the reset, texts from the language used before would stay wherever the new catalogs
    // have no entry.
    state = LocalizationRecord();
    state.languages = BuiltInLanguages();
    LoadLanguageList();

    std::string requested = NormalizeLanguageCode(game.audioSettings.Language);
    if (!FindLanguage(requested)) {
        requested = state.Default;
    }
    // Both codes name listed languages here, and loading a catalog leaves the list alone.
    const LanguageInfo& fallback = *FindLanguage(state.Fallback);
    const LanguageInfo& chosen = *FindLanguage(requested);
    // The fallback goes first so that the chosen catalog overwrites it; a key the chosen one lacks
    // keeps the fallback text.
    bool loaded = LoadCatalogFile(fallback.File);
    if (chosen.code != fallback.code) {
        // The call stands left of || so that it runs even when the fallback has loaded.
        loaded = LoadCatalogFile(chosen.File) || loaded;
    }
    state.loaded = loaded;
    state.currentLanguage = chosen.code;
    game.audioSettings.Language = state.currentLanguage;
}

bool LoadCatalogFile(const std::string& catalogPath)
{
    qorINI::qorINIStream document;
    if (!LoadTitleStorageIni(catalogPath, document)) {
        return false;
    }
    size_t tooLong = 0;
    const std::string* firstTooLong = nullptr;
    for (const qorINI::qorINISection& section : document.sections) {
        if (section.name == qorINI::GlobalSectionName) {
            continue;
        }
        for (const qorINI::qorINIData& entry : section.entries) {
            if (entry.kind != qorINI::KeyValue || entry.name.empty()) {
                continue;
            }
            // Keys are stored without their section, so the same key in two sections keeps the
            // later text.
            std::string& text = LocalizationState.texts[entry.name];
            if (entry.value.size() <= CatalogTextMaxBytes) {
                text = entry.value;
                continue;
            }
            // Clearing also drops a text an earlier catalog gave for this key, so the fallback
            // language does not show through.
            text.clear();
            if (tooLong++ == 0) {
                firstTooLong = &entry.name;
            }
        }
    }
    if (tooLong > 0) {
        SDL_Log("Localization catalog '%s': %zu text(s) longer than %zu bytes ignored, the first for '%s'",
                catalogPath.c_str(), tooLong, CatalogTextMaxBytes, firstTooLong->c_str());
    }
    return true;
}

const LanguageInfo* FindLanguage(const std::string& code)
{
    if (code.empty()) {
        return nullptr;
    }
    return FindIn(LocalizationState.languages, code);
}

std::string NormalizeLanguageCode(const std::string& code)
{
    std::string normalized;
    // Blanks inside the code go as well: " PT br" becomes "ptbr".
    for (const char c : ToLower(code)) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') {
            normalized += c;
        }
    }
    return normalized.empty() ? std::string("en") : normalized;
}
