/*
 * Turns INI text into typed values, falling back to the caller's default when the text does not
 * fit. The look-ups fetch with an empty fallback and hand the text to the strict parsers, so a
 * missing key and an empty value take the same path.
 */
#include "persist/IniValues.h"

#include <string_view>

namespace {

struct SwitchWord {
    std::string_view text;
    bool value;
};

constexpr SwitchWord SwitchWords[] = {
    {"1", true}, {"true", true}, {"yes", true}, {"on", true},
    {"0", false}, {"false", false}, {"no", false}, {"off", false},
};

} // namespace

// Works on byte values and not the locale, so UTF-8 sequences pass through intact.
std::string ToLower(const std::string& text)
{
    std::string lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

bool ParseInt(const std::string& text, int32_t& out)
{
    size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        pos = 1;
    }
    // Catches both an empty text and a lone "-".
    if (pos == text.size()) {
        return false;
    }
    uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
        // Stopping here keeps the 64-bit magnitude from wrapping on long digit strings. The limit
        // is wider than the result: "4294967295" passes and is turned down by the signed check
        // below.
        if (magnitude > UINT32_MAX) {
            return false;
        }
    }
    // Negating in 64 bits lets "-2147483648" through, although its magnitude does not fit a
    // positive int32_t.
    const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool ParseBool(const std::string& text, bool defaultValue)
{
    // The table is compared with lowered text, so its words must stay lower case.
    const std::string lowered = ToLower(text);
    for (const SwitchWord& word : SwitchWords) {
        if (lowered == word.text) {
            return word.value;
        }
    }
    return defaultValue;
}

std::string IniGetString(const qorINI::qorINIStream& document, const std::string& section, const std::string& key,
                         const std::string& defaultValue)
{
    std::string value = document.GetValue(section, key, std::string());
    return value.empty() ? defaultValue : value;
}

// A missing key reads as empty, and neither parser accepts an empty text, so the default then
// needs no special case.
bool IniGetBool(const qorINI::qorINIStream& document, const std::string& section, const std::string& key,
                bool defaultValue)
{
    return ParseBool(document.GetValue(section, key, std::string()), defaultValue);
}

int32_t IniGetInt(const qorINI::qorINIStream& document, const std::string& section, const std::string& key,
                  int32_t defaultValue)
{
    int32_t value = defaultValue;
    return ParseInt(document.GetValue(section, key, std::string()), value) ? value : defaultValue;
}
