// Any bytes: decoding, upper-casing and measuring never fail, and agree with each other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gfx/Text.h"
#include "gfx/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    size_t positions = 0;
    std::string reencoded;
    ForEachCodePoint(text, [&](uint32_t cp) {
        ++positions;
        // Surrogates and values past the last code point have no valid UTF-8 form, so the decoder
        // must not hand them on to AppendUtf8.
        if (cp > MaxCodePoint || (cp >= 0xD800 && cp <= 0xDFFF)) {
            std::abort();
        }
        AppendUtf8(reencoded, cp);
    });

    // Re-encoding gives valid UTF-8 with the same positions, hence the same width.
    size_t again = 0;
    ForEachCodePoint(reencoded, [&](uint32_t) { ++again; });
    if (again != positions || MeasureText(reencoded, 1) != MeasureText(text, 1)) {
        std::abort();
    }

    const std::string upper = ToUpperForFont(text);
    size_t upperPositions = 0;
    ForEachCodePoint(upper, [&](uint32_t) { ++upperPositions; });
    // Upper-casing must map one code point to one code point, and the drawn width must stay as it
    // was.
    if (upperPositions != positions || MeasureText(upper, 2) != MeasureText(text, 2)) {
        std::abort();
    }
    // A second pass must change nothing, so no result may itself have a further upper-case form.
    if (ToUpperForFont(upper) != upper) {
        std::abort();
    }

    const int32_t trimmed = MeasureTextTrimmed(text, 3);
    // Trimming can only take width away, down to nothing.
    if (trimmed < 0 || trimmed > MeasureText(text, 3)) {
        std::abort();
    }
    return 0;
}
