#pragma once
// Text encodings of INI files: detection by byte-order mark or zero-byte pattern, and the
// conversions between UTF-8 and UTF-16 / UTF-32 units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorINI {

// The six encodings an INI file may use. Codes above 5 are accepted by the writer and write nothing.
enum qorINIEncoding : uint8_t {
    Utf8 = 0,    // no mark
    Utf8Bom = 1, // EF BB BF
    Utf16LE = 2, // FF FE
    Utf16BE = 3, // FE FF
    Utf32LE = 4, // FF FE 00 00
    Utf32BE = 5, // 00 00 FE FF
};

struct DetectedEncoding {
    qorINIEncoding encoding = Utf8;
    size_t markBytes = 0; // length of the byte-order mark at the start, 0 when there is none
};

// The encoding of a file from its first four bytes (fewer bytes count as zeros).
DetectedEncoding DetectEncoding(std::string_view bytes);

// The byte-order mark the writer puts first; empty for Utf8 and for unknown codes.
std::string_view ByteOrderMark(qorINIEncoding encoding);

// The name of the encoding in the reader's mark notice, e.g. "UTF-16 Little Endian"; empty for Utf8.
std::string_view EncodingNoticeName(qorINIEncoding encoding);

// Size in bytes of one code unit: 1, 2 or 4; 0 for unknown codes.
size_t CodeUnitBytes(qorINIEncoding encoding);

// The UTF-16 surrogate ranges: high D800-DBFF, low DC00-DFFF.
inline constexpr uint32_t HighSurrogateFirst = 0xD800;
inline constexpr uint32_t LowSurrogateFirst = 0xDC00;
inline constexpr uint32_t LowSurrogateLast = 0xDFFF;

constexpr bool IsHighSurrogate(uint32_t unit) { return unit >= HighSurrogateFirst && unit < LowSurrogateFirst; }
constexpr bool IsLowSurrogate(uint32_t unit) { return unit >= LowSurrogateFirst && unit <= LowSurrogateLast; }

struct SurrogatePair {
    uint32_t high;
    uint32_t low;
};

// The UTF-16 pair of a code point from U+10000 to U+10FFFF.
SurrogatePair SplitSurrogates(uint32_t codePoint);

// The code point of a high and a low surrogate.
uint32_t JoinSurrogates(uint32_t high, uint32_t low);

// UTF-8 of one code point: empty for 0 and for values from 0x110000 up. Surrogates are encoded
// like any other three-byte code point.
std::string CodePointToUtf8(uint32_t codePoint);
// The same appended to `out`, without a string of its own.
void AppendCodePointUtf8(uint32_t codePoint, std::string& out);

// Appends the UTF-8 of `bytes` read as code units of `encoding`. A trailing partial unit is
// dropped. Throws std::range_error for unpaired surrogates (UTF-16) or values that are not Unicode
// scalar values (UTF-32). UTF-8 input is copied unchanged.
void AppendAsUtf8(std::string_view bytes, qorINIEncoding encoding, std::string& out);

// Strict UTF-8 to UTF-16: false (and `out` unspecified) for malformed, overlong, surrogate or
// out-of-range sequences.
bool Utf8ToUtf16(std::string_view utf8, std::u16string& out);

// Appends `utf8` written as units of `encoding` (Utf8 and Utf8Bom unchanged, nothing for unknown
// codes). False when the text is not valid UTF-8 and a conversion was needed.
bool AppendEncoded(std::string_view utf8, qorINIEncoding encoding, std::string& out);

} // namespace qorINI
