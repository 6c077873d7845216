/*
 * Finds a key's text in the shared catalog, storing the English default there when the entry is
 * empty.
 */
#include "persist/TextLookup.h"

#include "persist/LocalizationState.h"

namespace {
// Outlives each call, since Tr returns a reference.
const std::string EmptyText;
} // namespace

const std::string& Tr(const char* key, const char* englishDefault)
{
    if (!key || !*key) {
        return EmptyText;
    }
    std::string& text = LocalizationState.texts[key];
    if (text.empty() && englishDefault) {
        text = englishDefault;
    }
    return text;
}
