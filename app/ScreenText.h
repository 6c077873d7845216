#pragma once
#include <string>

#include "persist/TextLookup.h"

// A text of the screens: its catalog key and the English text shown when the catalog has none.
struct ScreenText {
    const char* key;
    const char* englishDefault;
};

// The text in the language in use, looked up anew on every call.
inline const std::string& Tr(const ScreenText& text)
{
    return Tr(text.key, text.englishDefault);
}
