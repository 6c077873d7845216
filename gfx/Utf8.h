#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One decoded position of a UTF-8 text.
struct Utf8Step {
    uint32_t codePoint = 0; // '?' for an invalid byte
    size_t length = 1;      // bytes consumed: 1 to 4, 1 for an invalid byte
};

constexpr uint32_t ReplacementCodePoint = '?';
constexpr uint32_t MaxCodePoint = 0x10FFFF;

// Decodes the code point at byte position i (< text.size()). Every byte of an invalid, overlong,
// surrogate, out-of-range or cut-off sequence decodes to its own '?'.
Utf8Step DecodeUtf8At(std::string_view text, size_t i);

// Appends the UTF-8 form of the code point; a value above U+10FFFF appends '?'.
void AppendUtf8(std::string& text, uint32_t codePoint);

// Calls visit (code point) for every decoded position of the text, in order.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit)
{
    size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = DecodeUtf8At(text, i);
        visit(step.codePoint);
        i += step.length;
    }
}
