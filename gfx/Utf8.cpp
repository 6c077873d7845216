/*
 * Converts between UTF-8 bytes and code points, one at a time. DecodeUtf8At reads the sequence
 * starting at i, which must be below the text's size, and reports how many bytes to advance. That
 * length is at least 1 even for bad input, so a loop adding it to i ends.
 */
#include "gfx/Utf8.h"

namespace {

constexpr bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The next count bytes after i exist and are all continuation bytes.
bool HasContinuations(std::string_view text, size_t i, size_t count)
{
    // The last byte needed is at i + count, so that index itself must lie inside the text.
    if (i + count >= text.size()) {
        return false;
    }
    for (size_t k = 1; k <= count; ++k) {
        if (!IsContinuation(uint8_t(text[i + k]))) {
            return false;
        }
    }
    return true;
}

uint32_t Bits(std::string_view text, size_t i) { return uint32_t(uint8_t(text[i]) & 0x3F); }

} // namespace

Utf8Step DecodeUtf8At(std::string_view text, size_t i)
{
    const uint8_t lead = uint8_t(text[i]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    if (lead >= 0xC0 && lead <= 0xDF && HasContinuations(text, i, 1)) {
        const uint32_t cp = (uint32_t(lead & 0x1F) << 6) | Bits(text, i + 1);
        // Refuses overlong forms: C0 80 would give 0, which fits in one byte. C3 A4 gives 0xE4 and
        // passes.
        if (cp > 0x7F) {
            return {cp, 2};
        }
    } else if (lead >= 0xE0 && lead <= 0xEF && HasContinuations(text, i, 2)) {
        const uint32_t cp = (uint32_t(lead & 0x0F) << 12) | (Bits(text, i + 1) << 6) | Bits(text, i + 2);
        // Surrogates are refused along with overlong forms, so ED A0 80 (0xD800) is not accepted.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            return {cp, 3};
        }
    } else if (lead >= 0xF0 && lead <= 0xF7 && HasContinuations(text, i, 3)) {
        const uint32_t cp = (uint32_t(lead & 0x07) << 18) | (Bits(text, i + 1) << 12) | (Bits(text, i + 2) << 6) |
                            Bits(text, i + 3);
        if (cp >= 0x10000 && cp <= MaxCodePoint) {
            return {cp, 4};
        }
    }
    // Only one byte is consumed, so a valid character after a broken sequence survives: E2 82 41
    // gives two replacements, then 'A'.
    return {ReplacementCodePoint, 1};
}

void AppendUtf8(std::string& text, uint32_t cp)
{
    if (cp <= 0x7F) {
        text += char(cp);
    } else if (cp <= 0x7FF) {
        text += char(0xC0 | (cp >> 6));
        text += char(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        text += char(0xE0 | (cp >> 12));
        text += char(0x80 | ((cp >> 6) & 0x3F));
        text += char(0x80 | (cp & 0x3F));
    } else if (cp <= MaxCodePoint) {
        text += char(0xF0 | (cp >> 18));
        text += char(0x80 | ((cp >> 12) & 0x3F));
        text += char(0x80 | ((cp >> 6) & 0x3F));
        text += char(0x80 | (cp & 0x3F));
    } else {
        text += char(ReplacementCodePoint);
    }
}
