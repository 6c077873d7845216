/*
 * Converts between UTF-8 and the UTF-16 or UTF-32 bytes of a file, and recognises a file's
 * encoding from its first four bytes. One table indexed by encoding code gives the mark, the name
 * and the unit size, and the unit size selects the conversion path. Reading assembles units, joins
 * surrogate pairs and emits UTF-8; writing decodes strict UTF-8, splits pairs and emits units.
 * Malformed UTF-16 or UTF-32 throws std::range_error, while malformed UTF-8 on the way out is
 * reported by returning false.
 */
#include "ini/IniEncoding.h"

#include <stdexcept>

namespace qorINI {

namespace {

struct EncodingInfo {
    // Filled from sv literals, which carry their length: the UTF-32 marks contain zero bytes,
    // where a view made from a plain char pointer would end.
    std::string_view mark;
    std::string_view noticeName;
    // 1, 2 or 4. A size of 1 makes the converters copy the bytes unchanged.
    size_t unitBytes;
};

using namespace std::string_view_literals;

// Indexed by the encoding's code.
constexpr EncodingInfo EncodingTable[] = {
    {""sv, ""sv, 1},
    {"\xEF\xBB\xBF"sv, "UTF-8"sv, 1},
    {"\xFF\xFE"sv, "UTF-16 Little Endian"sv, 2},
    {"\xFE\xFF"sv, "UTF-16 Big Endian"sv, 2},
    {"\xFF\xFE\x00\x00"sv, "UTF-32 Little Endian"sv, 4},
    {"\x00\x00\xFE\xFF"sv, "UTF-32 Big Endian"sv, 4},
};
// Taken from the table, so the bounds checks in the lookups follow when a row is added.
constexpr size_t EncodingCount = sizeof(EncodingTable) / sizeof(EncodingTable[0]);

constexpr uint32_t LastCodePoint = 0x10FFFF;

// The high and low ranges are adjacent, so one comparison covers both.
bool IsSurrogate(uint32_t cp) { return cp >= HighSurrogateFirst && cp <= LowSurrogateLast; }

uint32_t ReadUnit(const unsigned char* p, size_t unitBytes, bool bigEndian)
{
    uint32_t value = 0;
    for (size_t i = 0; i < unitBytes; ++i) {
        // Picks bytes from the most significant down in either order: little-endian 41 00 is read
        // as 00 then 41, giving 0x41.
        const uint32_t byte = p[bigEndian ? i : unitBytes - 1 - i];
        value = (value << 8) | byte;
    }
    return value;
}

void AppendUnit(uint32_t unit, size_t unitBytes, bool bigEndian, std::string& out)
{
    for (size_t i = 0; i < unitBytes; ++i) {
        // The reverse of ReadUnit: 0xD83D is written as 3D D8 in little-endian and D8 3D in
        // big-endian order.
        const size_t shift = 8 * (bigEndian ? unitBytes - 1 - i : i);
        out.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
}

bool IsBigEndian(qorINIEncoding encoding) { return encoding == Utf16BE || encoding == Utf32BE; }

// Appends the UTF-8 of a Unicode scalar value (no empty result for 0, unlike CodePointToUtf8).
void AppendScalar(uint32_t cp, std::string& out)
{
    // Built in place and appended once: a push per byte costs more than the encoding.
    char bytes[4];
    size_t count = 0;
    // The code point must not exceed 0x10FFFF, or the four-byte lead would be wrong. U+20AC takes
    // the three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
    if (cp < 0x80) {
        bytes[count++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        bytes[count++] = static_cast<char>(0xC0 | (cp >> 6));
        bytes[count++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        bytes[count++] = static_cast<char>(0xE0 | (cp >> 12));
        bytes[count++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        bytes[count++] = static_cast<char>(0xF0 | (cp >> 18));
        bytes[count++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    out.append(bytes, count);
}

// Decodes one well-formed UTF-8 sequence at `pos`; false for anything the standard forbids.
bool DecodeStrictUtf8(std::string_view text, size_t& pos, uint32_t& cp)
{
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs pos < text.size(). On failure pos stays on the bad sequence, but cp may already hold
    // part of a value.
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    }
    size_t length = 0;
    uint32_t minimum = 0;
    // Lead bytes C0 and C1 could only begin overlong forms, 80 to BF are continuation bytes, and
    // F5 and up would exceed U+10FFFF, so none of them starts a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        cp = lead & 0x07;
    } else {
        return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (text.size() - pos < length) {
        return false;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, below the minimum 0x800; ED
    // A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (cp < minimum || cp > LastCodePoint || IsSurrogate(cp)) {
        return false;
    }
    pos += length;
    return true;
}

// Calls emit(unit) for each UTF-16 (unitBytes 2) or UTF-32 (unitBytes 4) unit of strict UTF-8;
// false at the first malformed sequence.
template <typename Emit>
bool ForEachEncodedUnit(std::string_view utf8, size_t unitBytes, Emit emit)
{
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t cp = 0;
        if (!DecodeStrictUtf8(utf8, pos, cp)) {
            return false;
        }
        // UTF-32 holds each code point in one unit, so only UTF-16 splits those from 0x10000 up.
        if (unitBytes == 2 && cp >= 0x10000) {
            const SurrogatePair pair = SplitSurrogates(cp);
            emit(pair.high);
            emit(pair.low);
        } else {
            emit(cp);
        }
    }
    return true;
}

} // namespace

SurrogatePair SplitSurrogates(uint32_t codePoint)
{
    // Needs a code point from 0x10000 to 0x10FFFF; a smaller one would wrap in the subtraction.
    // U+1F600 leaves 0xF600, whose upper part 0x3D goes into the high unit and lower ten bits
    // 0x200 into the low one.
    return {HighSurrogateFirst + ((codePoint - 0x10000) >> 10), LowSurrogateFirst + ((codePoint - 0x10000) & 0x3FF)};
}

uint32_t JoinSurrogates(uint32_t high, uint32_t low)
{
    // Both arguments must already be checked as a high and a low surrogate. Offsets 0x3D and 0x200
    // give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((high - HighSurrogateFirst) << 10) + (low - LowSurrogateFirst);
}

DetectedEncoding DetectEncoding(std::string_view bytes)
{
    unsigned char b[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) {
        b[i] = static_cast<unsigned char>(bytes[i]);
    }
    if (b[0] == 0xFF && b[1] == 0xFE) {
        // The UTF-32 little-endian mark begins with the UTF-16 one, so the longer must be tested
        // first. The second number returned is the length of the mark in bytes.
        if (b[2] == 0 && b[3] == 0) {
            return {Utf32LE, 4};
        }
        return {Utf16LE, 2};
    }
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        return {Utf32BE, 4};
    }
    if (b[0] == 0xFE && b[1] == 0xFF) {
        return {Utf16BE, 2};
    }
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        return {Utf8Bom, 3};
    }
    // Without a mark, the position of zero bytes decides, which works when the text starts with
    // characters below U+0100: "[a" is 5B 00 61 00 in UTF-16 little-endian, while "[" alone fills
    // 5B 00 00 00 in UTF-32. Anything else counts as UTF-8.
    if (b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) {
        return {Utf32LE, 0};
    }
    if (b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0) {
        return {Utf16LE, 0};
    }
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0) {
        return {Utf32BE, 0};
    }
    if (b[0] == 0 && b[1] != 0 && b[2] == 0 && b[3] != 0) {
        return {Utf16BE, 0};
    }
    return {Utf8, 0};
}

std::string_view ByteOrderMark(qorINIEncoding encoding)
{
    return encoding < EncodingCount ? EncodingTable[encoding].mark : std::string_view();
}

std::string_view EncodingNoticeName(qorINIEncoding encoding)
{
    return encoding < EncodingCount ? EncodingTable[encoding].noticeName : std::string_view();
}

size_t CodeUnitBytes(qorINIEncoding encoding)
{
    // 0 stands for an unknown code; both converters test for it before dividing or reserving by
    // the size.
    return encoding < EncodingCount ? EncodingTable[encoding].unitBytes : 0;
}

void AppendCodePointUtf8(uint32_t codePoint, std::string& out)
{
    // Zero and values above U+10FFFF append nothing, so CodePointToUtf8 returns an empty string
    // for them.
    if (codePoint != 0 && codePoint <= LastCodePoint) {
        AppendScalar(codePoint, out);
    }
}

std::string CodePointToUtf8(uint32_t codePoint)
{
    std::string out;
    AppendCodePointUtf8(codePoint, out);
    return out;
}

void AppendAsUtf8(std::string_view bytes, qorINIEncoding encoding, std::string& out)
{
    const size_t unitBytes = CodeUnitBytes(encoding);
    if (unitBytes == 1) {
        out.append(bytes);
        return;
    }
    if (unitBytes == 0) {
        return;
    }
    const bool bigEndian = IsBigEndian(encoding);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Whole units only: 7 bytes of UTF-16 give 3 units, and the last byte is not converted.
    const size_t units = bytes.size() / unitBytes;
    // Build into a local buffer so that a range error leaves `out` as it was.
    std::string converted;
    // Enough for the worst case: a single UTF-16 unit needs up to 3 bytes, and a surrogate pair
    // needs 4 for its two units.
    converted.reserve(units * (unitBytes == 2 ? 3 : 4));
    for (size_t i = 0; i < units; ++i) {
        uint32_t cp = ReadUnit(data + i * unitBytes, unitBytes, bigEndian);
        if (unitBytes == 2) {
            // A low surrogate that belongs to a pair is consumed together with its high one below,
            // so one met here stands alone.
            if (IsLowSurrogate(cp)) {
                throw std::range_error("Invalid UTF-16 sequence: low surrogate without high surrogate");
            }
            if (IsHighSurrogate(cp)) {
                if (i + 1 >= units) {
                    throw std::range_error("Invalid UTF-16 sequence: high surrogate at the end");
                }
                const uint32_t low = ReadUnit(data + (i + 1) * unitBytes, unitBytes, bigEndian);
                if (!IsLowSurrogate(low)) {
                    throw std::range_error("Invalid UTF-16 sequence: high surrogate without low surrogate");
                }
                cp = JoinSurrogates(cp, low);
                // Skips the low unit just joined; otherwise the next round would reject it.
                ++i;
            }
        } else if (cp > LastCodePoint || IsSurrogate(cp)) {
            throw std::range_error("Invalid UTF-32 sequence: not a Unicode scalar value");
        }
        AppendScalar(cp, converted);
    }
    out.append(converted);
}

bool Utf8ToUtf16(std::string_view utf8, std::u16string& out)
{
    out.clear();
    // An upper bound: no UTF-8 sequence yields more UTF-16 units than it has bytes, as even four
    // bytes give only two.
    out.reserve(utf8.size());
    // When this returns false, out keeps the units decoded before the malformed sequence, unlike
    // in AppendEncoded.
    return ForEachEncodedUnit(utf8, 2, [&](uint32_t unit) { out.push_back(static_cast<char16_t>(unit)); });
}

bool AppendEncoded(std::string_view utf8, qorINIEncoding encoding, std::string& out)
{
    const size_t unitBytes = CodeUnitBytes(encoding);
    // One-byte encodings take the text as it is, without decoding it, so a false result can come
    // only from the wider ones.
    if (unitBytes == 1) {
        out.append(utf8);
        return true;
    }
    if (unitBytes == 0) {
        return true;
    }
    const bool bigEndian = IsBigEndian(encoding);
    std::string converted;
    converted.reserve(utf8.size() * unitBytes);
    // Units go to the local buffer first, so a malformed sequence halfway through adds nothing to
    // out.
    if (!ForEachEncodedUnit(utf8, unitBytes,
                            [&](uint32_t unit) { AppendUnit(unit, unitBytes, bigEndian, converted); })) {
        return false;
    }
    out.append(converted);
    return true;
}

} // namespace qorINI
