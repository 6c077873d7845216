/*
 * Turns an ArtImage into PNG bytes and back, in memory or through a file on disk. Encoding
 * flattens the pixels into rows, each led by a filter byte, cuts them into uncompressed deflate
 * blocks and wraps the result in checksummed chunks. Decoding peels off the same layers from the
 * outside in and returns nothing at the first mismatch it tests for. Apart from a CRC table built
 * on first use, no state is kept between calls.
 */
#pragma once
// Minimal PNG files for the art previews and the golden images: 8-bit RGBA, no filtering, and
// zlib "stored" blocks, so neither side needs a compressor. Reads only files of that form.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "gfx/PackedColor.h"

// Pixels in row order, each a PackedColor (bytes R, G, B, A).
struct ArtImage {
    int width = 0;
    int height = 0;
    // Must hold width * height entries, since At indexes it without a range check: in an image 10
    // wide, At(2, 1) is entry 12.
    std::vector<PackedColor> pixels;

    PackedColor At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    PackedColor& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

namespace png_detail {

// Passing an earlier result as crc continues it over more bytes, because the inversion on entry
// undoes the one on return.
inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

// No data gives 1; the single byte 1 gives a = 2 and b = 2, so 0x00020002.
inline uint32_t Adler32(const std::vector<uint8_t>& data)
{
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

inline void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

inline uint32_t GetBigEndian(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The type must point to at least four characters. The length counts the data alone, while the CRC
// covers type and data.
inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBigEndian(out, uint32_t(data.size()));
    // An index rather than a pointer, as the inserts may move the buffer.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

constexpr std::array<uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A stored block gives its length in 16 bits, so this is the most one can carry.
constexpr size_t MaxStoredBlock = 65535;

} // namespace png_detail

// The PNG file bytes of the image.
inline std::vector<uint8_t> EncodePng(const ArtImage& image)
{
    using namespace png_detail;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (size_t(image.width) * 4 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < image.width; ++x) {
            const PackedColor c = image.At(x, y);
            raw.insert(raw.end(), {PackedRed(c), PackedGreen(c), PackedBlue(c), PackedAlpha(c)});
        }
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t offset = 0;
    // Runs at least once, so an image without rows still gets a final, empty block. A 1280 x 720
    // image has 720 * 5121 = 3687120 raw bytes: 56 full blocks and a last one of 17160.
    do {
        const size_t length = std::min(MaxStoredBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        // The length and then its complement, low byte first: 17160 is 0x4308 and gives 08 43 F7
        // BC.
        zlib.insert(zlib.end(), {uint8_t(length), uint8_t(length >> 8), uint8_t(~length), uint8_t(~length >> 8)});
        zlib.insert(zlib.end(), raw.begin() + std::ptrdiff_t(offset), raw.begin() + std::ptrdiff_t(offset + length));
        offset += length;
    } while (offset < raw.size());
    PutBigEndian(zlib, Adler32(raw));

    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(image.width));
    PutBigEndian(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no filter, no interlace

    std::vector<uint8_t> file(Signature.begin(), Signature.end());
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", zlib);
    PutChunk(file, "IEND", {});
    return file;
}

// The image of a PNG written by EncodePng; nothing for any other file.
inline std::optional<ArtImage> DecodePng(const std::vector<uint8_t>& file)
{
    using namespace png_detail;
    if (file.size() < Signature.size() || !std::equal(Signature.begin(), Signature.end(), file.begin())) {
        return std::nullopt;
    }
    ArtImage image;
    std::vector<uint8_t> zlib;
    size_t at = Signature.size();
    // Length, type and CRC take 12 bytes around the data, so a 13-byte IHDR moves at from 8 to 33.
    // Chunks of other types are skipped once their CRC matches.
    while (at + 12 <= file.size()) {
        const uint32_t length = GetBigEndian(&file[at]);
        if (length > file.size() - at - 12) {
            return std::nullopt;
        }
        const std::string type(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
        const uint8_t* data = &file[at + 8];
        if (Crc32(&file[at + 4], length + 4) != GetBigEndian(data + length)) {
            return std::nullopt;
        }
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) {
                return std::nullopt;
            }
            image.width = int(GetBigEndian(data));
            image.height = int(GetBigEndian(data + 4));
        } else if (type == "IDAT") {
            // Image data may be split over several chunks; joined in file order they form one
            // stream.
            zlib.insert(zlib.end(), data, data + length);
        }
        at += 12 + length;
    }
    // Without an IHDR the size is still 0 and fails here. The upper limit keeps the byte counts
    // below within 32 bits.
    if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384 || zlib.size() < 6) {
        return std::nullopt;
    }
    std::vector<uint8_t> raw;
    size_t in = 2;
    bool last = false;
    while (!last) {
        if (in + 5 > zlib.size() || (zlib[in] & 0x06) != 0) {
            return std::nullopt; // only stored blocks
        }
        last = (zlib[in] & 1) != 0;
        const size_t length = size_t(zlib[in + 1]) | (size_t(zlib[in + 2]) << 8);
        in += 5;
        if (in + length > zlib.size()) {
            return std::nullopt;
        }
        raw.insert(raw.end(), zlib.begin() + std::ptrdiff_t(in), zlib.begin() + std::ptrdiff_t(in + length));
        in += length;
    }
    const size_t stride = size_t(image.width) * 4 + 1;
    // The exact match keeps every row pointer below inside raw.
    if (raw.size() != stride * size_t(image.height)) {
        return std::nullopt;
    }
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = &raw[size_t(y) * stride];
        if (row[0] != 0) {
            return std::nullopt;
        }
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = row + 1 + size_t(x) * 4;
            image.At(x, y) = MakePackedColor(p[0], p[1], p[2], p[3]);
        }
    }
    return image;
}

// A path that can't be opened leaves the stream failed, so the write does nothing and the result
// is false.
inline bool WritePngFile(const std::string& path, const ArtImage& image)
{
    const std::vector<uint8_t> bytes = EncodePng(image);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

inline std::optional<ArtImage> ReadPngFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(bytes);
}
