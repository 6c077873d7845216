/*
 * Encodes typed values as a byte stream and decodes them again: one type byte, then a
 * little-endian payload, with a byte count ahead of text. Written bytes gather in pending and go
 * out in chunks to a file, a string or both, and a failure is remembered until CloseSaveStream
 * reports it. The reader moves a cursor over bytes in memory and counts open objects and arrays in
 * depth, which lets callers ignore a nested value and carry on behind it. The Read functions at
 * the end convert a decoded value to the type a field needs.
 */
#include "persist/SaveTokens.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// The size at which pending is passed on. It is tested after an insertion, so one long text can
// take the buffer past it.
constexpr size_t WriterChunkBytes = 64 * 1024;

// Hands what is pending to the file.
void WritePending(SaveStreamWriter& writer)
{
    if (writer.pending.empty()) {
        return;
    }
    const size_t count = writer.pending.size();
    if (writer.copy) {
        writer.copy->append(reinterpret_cast<const char*>(writer.pending.data()), count);
    }
    // With a file, a short write is the failure; without one, it is a failure only if there is no
    // string either. The flag is not reset here, so a later good write cannot hide an earlier bad
    // one.
    if (writer.file ? std::fwrite(writer.pending.data(), 1, count, writer.file) != count : !writer.copy) {
        writer.failed = true;
    }
    // Cleared after a failure as well, so the buffer does not keep growing and the same bytes are
    // not sent twice.
    writer.pending.clear();
}

void WriteBytes(SaveStreamWriter& writer, const void* bytes, size_t count)
{
    if (!writer.file && !writer.copy) {
        writer.failed = true;
        return;
    }
    const auto* first = static_cast<const uint8_t*>(bytes);
    writer.pending.insert(writer.pending.end(), first, first + count);
    if (writer.pending.size() >= WriterChunkBytes) {
        WritePending(writer);
    }
}

void WriteLittleEndian(SaveStreamWriter& writer, uint64_t bits, int count)
{
    uint8_t bytes[8];
    for (int i = 0; i < count; ++i) {
        // Shifting makes the order independent of the machine: 258 in four bytes goes out as 2, 1,
        // 0, 0. The count may be at most 8.
        bytes[i] = uint8_t(bits >> (8 * i));
    }
    WriteBytes(writer, bytes, size_t(count));
}

// The byte count, then the bytes.
void WriteTextPayload(SaveStreamWriter& writer, std::string_view text)
{
    // The length field has four bytes, so a longer text would be written with a truncated count
    // and everything after it would be misread.
    if (text.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::logic_error("Save token text is too long");
    }
    WriteLittleEndian(writer, text.size(), 4);
    WriteBytes(writer, text.data(), text.size());
}

// A scalar payload of count bytes, or false (cursor unmoved) when fewer remain.
bool ReadLittleEndian(SaveStreamReader& reader, int count, uint64_t& bits)
{
    uint8_t bytes[8];
    if (!ReadStreamBytes(reader, bytes, uint32_t(count))) {
        return false;
    }
    bits = 0;
    for (int i = 0; i < count; ++i) {
        // The byte is widened before the shift, because shifts of 32 and more would not fit an
        // int.
        bits |= uint64_t(bytes[i]) << (8 * i);
    }
    return true;
}

// Type and value are set separately by callers; throwing on a mismatch keeps a payload of the
// wrong kind out of the stream.
template <class T>
const T& Held(const SaveValue& value)
{
    const T* held = std::get_if<T>(&value.value);
    if (!held) {
        throw std::logic_error("Save token value does not match its type");
    }
    return *held;
}

// Limits instead of wrapping: 3000000000 becomes 2147483647 for an int32_t.
template <class Out>
Out Saturated(int64_t v)
{
    if (v < int64_t(std::numeric_limits<Out>::min())) {
        return std::numeric_limits<Out>::min();
    }
    if (v > int64_t(std::numeric_limits<Out>::max())) {
        return std::numeric_limits<Out>::max();
    }
    return Out(v);
}

SaveValue Structural(SaveTokenType type)
{
    SaveValue value;
    value.type = type;
    return value;
}

// Skips what is left of nested values until the reader is back at depth, then decodes the next
// member (with key) or element.
bool NextAtDepth(SaveStreamReader& reader, uint32_t depth, SaveValue& value, SaveValue* key, bool withKey)
{
    SaveTokenType skipped = TokenEnd;
    // A caller may leave a nested value unread. If its members are at depth 1 and the value was an
    // array of two numbers, the reader stands at 2; the two numbers and the end token are decoded
    // and dropped, and depth is 1 again.
    while (reader.depth != depth) {
        skipped = DecodeToken(reader).type;
        if (skipped == TokenInvalid) {
            return false;
        }
    }
    if (withKey) {
        SaveValue ignored;
        SaveValue& keyOut = key ? *key : ignored;
        keyOut = DecodeToken(reader);
        // An end token in the key's place closes the object, and decoding it has already brought
        // depth back to the parent's level. False therefore means either the end or bad data, and
        // reader.depth lets the caller tell them apart.
        if (keyOut.type == TokenEnd || keyOut.type == TokenInvalid) {
            return false;
        }
        value = DecodeToken(reader);
        return value.type != TokenInvalid;
    }
    value = DecodeToken(reader);
    return value.type != TokenEnd && value.type != TokenInvalid;
}

} // namespace

SaveStreamWriter::~SaveStreamWriter()
{
    // Covers a writer dropped without CloseSaveStream. Errors go unreported here, and output meant
    // only for a string is not flushed, so such a writer must be closed explicitly.
    if (file) {
        WritePending(*this);
        std::fclose(file);
    }
}

bool CloseSaveStream(SaveStreamWriter& writer)
{
    WritePending(writer);
    if (!writer.file) {
        return writer.copy && !writer.failed;
    }
    // The C library buffers writes, so a full disk may show only at the flush or the close; both
    // results count, and the file is closed even if the flush failed.
    const bool flushed = std::fflush(writer.file) == 0 && !std::ferror(writer.file);
    const bool closed = std::fclose(writer.file) == 0;
    // Keeps the destructor from closing the file a second time.
    writer.file = nullptr;
    return flushed && closed && !writer.failed;
}

void EncodeToken(SaveStreamWriter& writer, const SaveValue& value)
{
    const uint8_t type = value.type;
    WriteBytes(writer, &type, 1);
    switch (value.type) {
    case TokenBool:
        WriteLittleEndian(writer, Held<bool>(value) ? 1 : 0, 1);
        break;
    case TokenInt32:
        // Going through uint32_t keeps the two's complement bits: -1 is written as four bytes of
        // 255.
        WriteLittleEndian(writer, uint32_t(Held<int32_t>(value)), 4);
        break;
    case TokenUInt32:
        WriteLittleEndian(writer, Held<uint32_t>(value), 4);
        break;
    case TokenInt64:
        WriteLittleEndian(writer, uint64_t(Held<int64_t>(value)), 8);
        break;
    case TokenUInt64:
        WriteLittleEndian(writer, Held<uint64_t>(value), 8);
        break;
    case TokenDouble: {
        uint64_t bits = 0;
        const double d = Held<double>(value);
        std::memcpy(&bits, &d, sizeof bits);
        WriteLittleEndian(writer, bits, 8);
        break;
    }
    case TokenString:
        WriteTextPayload(writer, Held<std::string>(value));
        break;
    // Begin and end tokens carry no payload; the type byte is all there is.
    default:
        break;
    }
}

void WriteBeginObject(SaveStreamWriter& writer)
{
    EncodeToken(writer, Structural(TokenBeginObject));
}

void WriteBeginArray(SaveStreamWriter& writer)
{
    EncodeToken(writer, Structural(TokenBeginArray));
}

void WriteEnd(SaveStreamWriter& writer)
{
    EncodeToken(writer, Structural(TokenEnd));
}

void WriteString(SaveStreamWriter& writer, std::string_view text)
{
    // The bytes EncodeToken gives for a TokenString, without copying the text into a value first.
    const uint8_t type = TokenString;
    WriteBytes(writer, &type, 1);
    WriteTextPayload(writer, text);
}

bool ReadStreamBytes(SaveStreamReader& reader, void* destination, uint32_t n)
{
    if (n == 0) {
        return true;
    }
    // The cursor is compared with size first so that the subtraction cannot wrap, and subtracting
    // avoids the overflow that cursor + n could run into.
    if (reader.cursor > reader.size || reader.size - reader.cursor < n || reader.data.size() < reader.size) {
        return false;
    }
    // A null destination skips n bytes without copying them.
    if (destination) {
        std::memcpy(destination, reader.data.data() + reader.cursor, n);
    }
    reader.cursor += n;
    return true;
}

SaveValue DecodeToken(SaveStreamReader& reader)
{
    SaveValue result;
    uint8_t type = 0;
    if (!ReadStreamBytes(reader, &type, 1) || type == TokenInvalid || type > TokenBeginObject) {
        return result;
    }
    uint64_t bits = 0;
    switch (type) {
    case TokenEnd:
        --reader.depth; // wraps below 0: only equality is ever tested
        result.type = TokenEnd;
        return result;
    case TokenBeginArray:
    case TokenBeginObject:
        // The token carries the depth of its own contents, which is what callers pass to
        // ReadNextMember or ReadNextValue: 1 for the root, 2 for an object directly inside it.
        result.depth = ++reader.depth;
        result.type = SaveTokenType(type);
        return result;
    case TokenBool:
        if (!ReadLittleEndian(reader, 1, bits)) {
            return result;
        }
        result.value = bits != 0;
        break;
    case TokenInt32:
    case TokenUInt32:
        if (!ReadLittleEndian(reader, 4, bits)) {
            return result;
        }
        if (type == TokenInt32) {
            result.value = int32_t(uint32_t(bits));
        } else {
            result.value = uint32_t(bits);
        }
        break;
    case TokenInt64:
    case TokenUInt64:
    case TokenDouble:
        if (!ReadLittleEndian(reader, 8, bits)) {
            return result;
        }
        if (type == TokenInt64) {
            result.value = int64_t(bits);
        } else if (type == TokenUInt64) {
            result.value = bits;
        } else {
            double d = 0.0;
            std::memcpy(&d, &bits, sizeof d);
            result.value = d;
        }
        break;
    case TokenString: {
        if (!ReadLittleEndian(reader, 4, bits)) {
            return result;
        }
        // The count is checked against what remains before anything is allocated.
        const uint32_t count = uint32_t(bits);
        if (reader.size - reader.cursor < count) {
            return result;
        }
        result.value.emplace<std::string>(reinterpret_cast<const char*>(reader.data.data() + reader.cursor), count);
        reader.cursor += count;
        break;
    }
    default:
        return result;
    }
    // Set only after the whole payload was read, so a scalar or text cut short does not come back
    // with a valid type.
    result.type = SaveTokenType(type);
    return result;
}

bool ReadNextMember(SaveStreamReader& reader, uint32_t depth, SaveValue& key, SaveValue& value)
{
    return NextAtDepth(reader, depth, value, &key, true);
}

bool ReadNextValue(SaveStreamReader& reader, uint32_t depth, SaveValue& value)
{
    return NextAtDepth(reader, depth, value, nullptr, false);
}

bool ReadString(const SaveValue& value, std::string& out)
{
    if (value.type != TokenString) {
        return false;
    }
    out = std::get<std::string>(value.value);
    return true;
}

// Takes any numeric token and limits it to the int32_t range. On false, out is untouched, so a
// caller's default survives.
bool ReadInt32(const SaveValue& value, int32_t& out)
{
    switch (value.type) {
    case TokenInt32:
        out = std::get<int32_t>(value.value);
        return true;
    case TokenUInt32:
        out = Saturated<int32_t>(int64_t(std::get<uint32_t>(value.value)));
        return true;
    case TokenInt64:
        out = Saturated<int32_t>(std::get<int64_t>(value.value));
        return true;
    case TokenUInt64: {
        const uint64_t v = std::get<uint64_t>(value.value);
        // Compared as unsigned, because a large value turned into int64_t for Saturated would
        // become negative and end at the wrong limit.
        out = v > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(v);
        return true;
    }
    case TokenDouble: {
        const double d = std::get<double>(value.value);
        if (!std::isfinite(d)) {
            return false;
        }
        const double rounded = std::round(d); // halves away from zero
        // The limits are tested before the cast, since converting a double outside the int32_t
        // range is undefined.
        if (rounded <= double(std::numeric_limits<int32_t>::min())) {
            out = std::numeric_limits<int32_t>::min();
        } else if (rounded >= double(std::numeric_limits<int32_t>::max())) {
            out = std::numeric_limits<int32_t>::max();
        } else {
            out = int32_t(rounded);
        }
        return true;
    }
    default:
        return false;
    }
}

void ReadBool(const SaveValue& value, bool& out)
{
    if (value.type == TokenBool) {
        out = std::get<bool>(value.value);
        return;
    }
    int32_t number = 0;
    // Numbers are accepted as well and pass through ReadInt32's rounding, so 0.4 gives false and
    // 0.5 gives true.
    if (ReadInt32(value, number)) {
        out = number != 0;
    }
}

void ReadInt64(const SaveValue& value, int64_t& out)
{
    switch (value.type) {
    case TokenInt64:
        out = std::get<int64_t>(value.value);
        break;
    case TokenUInt64: {
        const uint64_t v = std::get<uint64_t>(value.value);
        out = v > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(v);
        break;
    }
    case TokenInt32:
        out = std::get<int32_t>(value.value);
        break;
    case TokenUInt32:
        out = std::get<uint32_t>(value.value);
        break;
    // Doubles, bools and text leave out unchanged.
    default:
        break;
    }
}

void ReadFloat(const SaveValue& value, float& out)
{
    if (value.type == TokenDouble) {
        const double d = std::get<double>(value.value);
        // A double such as 1e39 is beyond float's range and is ignored, as are infinities and NaN,
        // so out keeps its earlier value.
        if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max())) {
            out = float(d);
        }
        return;
    }
    int32_t number = 0;
    if (ReadInt32(value, number)) {
        out = float(number);
    }
}
